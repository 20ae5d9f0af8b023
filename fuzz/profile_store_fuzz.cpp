// The profile store's open path over hostile files: the bytes of a database and of the journal beside
// it (a write-ahead log, or a rollback journal). Opening must never crash nor fail; a file it cannot use
// is moved aside byte for byte with the journal that came with it, and a rollback journal beside a file
// in write-ahead-log mode goes aside untouched; a profile it opens takes a write that a reopen reads
// back.
//
// Input layout: one flag byte, the database's length (4 bytes, little-endian; clamped to what follows),
// the database bytes, then the journal bytes. An empty part writes no file. Flag bit 0 rewrites a
// write-ahead log's salts and checksums, so that mutated frames stay valid and SQLite applies them;
// bit 1 writes the journal as a rollback journal instead.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Prefs.h"
#include "host/log.h"

namespace fuzz_profile {

namespace fs = std::filesystem;

fs::path g_dir;
int g_stderr = -1;  // the real standard error, kept for sanitizer reports
int g_null = -1;

// A broken promise: says which one on the real standard error, then traps.
[[noreturn]] void fail(int line, const char* what) {
    if (g_stderr >= 0) dprintf(g_stderr, "profile_store_fuzz.cpp:%d: check failed: %s\n", line, what);
    __builtin_trap();
}
#define CHECK(cond) ((cond) ? void() : fail(__LINE__, #cond))

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t get32(const std::string& b, std::size_t at, bool big_endian) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(b[at + (big_endian ? i : 3 - i)]);
        v = v << 8 | byte;
    }
    return v;
}

void put_be32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 3; i >= 0; --i, v >>= 8) b[at + i] = static_cast<char>(v & 0xff);
}

// The log's running checksum over [at, at + n): pairs of 32-bit words, read in the byte order the
// log's magic names.
void checksum(const std::string& b, std::size_t at, std::size_t n, bool big_endian, std::uint32_t s[2]) {
    for (std::size_t i = at; i + 8 <= at + n; i += 8) {
        s[0] += get32(b, i, big_endian) + s[1];
        s[1] += get32(b, i + 4, big_endian) + s[0];
    }
}

// Makes every whole frame of the log valid for its header, whatever the fuzzer did to them.
void repair_log(std::string& wal) {
    if (wal.size() < 32) return;
    const std::uint32_t page = get32(wal, 8, true);
    if (page < 512 || page > 65536 || (page & (page - 1)) != 0) return;
    const bool big_endian = (wal[3] & 1) != 0;
    put_be32(wal, 0, 0x377f0682u | (big_endian ? 1u : 0u));
    put_be32(wal, 4, 3007000);
    std::uint32_t s[2] = {0, 0};
    checksum(wal, 0, 24, big_endian, s);
    put_be32(wal, 24, s[0]);
    put_be32(wal, 28, s[1]);
    for (std::size_t at = 32; at + 24 + page <= wal.size(); at += 24 + page) {
        wal.replace(at + 8, 8, wal, 16, 8);  // the header's salts
        checksum(wal, at, 8, big_endian, s);
        checksum(wal, at + 24, page, big_endian, s);
        put_be32(wal, at + 16, s[0]);
        put_be32(wal, at + 20, s[1]);
    }
}

void clear_dir() {
    for (const auto& e : fs::directory_iterator(g_dir)) fs::remove_all(e.path());
}

std::vector<fs::path> moved_aside() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(g_dir))
        if (e.path().filename().string().find(".bad-") != std::string::npos) out.push_back(e.path());
    return out;
}

// The store reports a bad file on standard error; thousands of those a second would drown the
// fuzzer's own output, which stays on the real standard error as the sanitizers' reports do.
std::unique_ptr<host::Prefs> open_quietly(const std::string& path, std::string& error) {
    dup2(g_null, 2);
    auto store = host::Prefs::open(path, error);
    dup2(g_stderr, 2);
    return store;
}

void setup() {
    const char* shm = "/dev/shm";  // a memory file system, when there is one: SQLite syncs
    const fs::path base = access(shm, W_OK) == 0 ? fs::path(shm) : fs::temp_directory_path();
    // One folder per process, named after it: a crash skips the clean-up at exit, so folders whose
    // process is gone are removed here (other runs may be going on at the same time).
    const std::string prefix = "moxie-profile-fuzz-";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(base, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (pid > 0 && *end == '\0' && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            fs::remove_all(e.path(), ec);
    }
    g_dir = base / (prefix + std::to_string(getpid()));
    fs::remove_all(g_dir, ec);
    CHECK(fs::create_directory(g_dir, ec));
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_dir, ec);
    });
    g_stderr = dup(2);
    g_null = open("/dev/null", O_WRONLY);
    CHECK(g_stderr >= 0 && g_null >= 0);
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(g_stderr)));
}

bool wal_mode(const std::string& db) {
    return db.size() >= 100 && db.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0 && db[18] == 2 &&
           db[19] == 2;
}

void run(std::string_view input) {
    if (input.size() < 5) return;
    const auto flags = static_cast<unsigned char>(input[0]);
    std::uint32_t db_len = 0;
    for (int i = 4; i >= 1; --i) db_len = db_len << 8 | static_cast<unsigned char>(input[i]);
    input.remove_prefix(5);
    const std::string db(input.substr(0, db_len));
    std::string journal(input.substr(db.size()));
    const bool rollback = (flags & 2) != 0;
    if ((flags & 1) && !rollback) repair_log(journal);
    const std::string suffix = rollback ? "-journal" : "-wal";

    clear_dir();
    host::the_log().clear();
    const std::string path = (g_dir / "profile.db").string();
    if (!db.empty()) write_file(path, db);
    if (!journal.empty()) write_file(path + suffix, journal);

    std::string error;
    // The folder is writable, so every input ends in an open store: what it cannot use goes aside.
    auto store = open_quietly(path, error);
    CHECK(store && error.empty());

    // SQLite drops a journal beside an empty file as a remnant, and plays a rollback journal back into
    // a file that is not in write-ahead-log mode: what is left of those is not compared.
    const bool played_back = rollback && !journal.empty() && !wal_mode(db);
    const bool db_as_given = !played_back;
    const bool journal_as_given = !db.empty() && !journal.empty() && !played_back;
    const auto moved = moved_aside();
    fs::path bad, bad_journal;
    for (const auto& p : moved) {
        const std::string name = p.string();
        if (name.ends_with("-journal")) {
            CHECK(bad_journal.empty());
            bad_journal = p;
        } else if (!name.ends_with("-wal") && !name.ends_with("-shm")) {
            CHECK(bad.empty());
            bad = p;
        }
    }
    for (const auto& p : moved) {
        const std::string name = p.string();
        CHECK(p == bad || p == bad_journal || name == bad.string() + "-wal" || name == bad.string() + "-shm");
    }
    if (rollback && journal_as_given && wal_mode(db)) CHECK(!bad_journal.empty());
    if (!bad_journal.empty()) CHECK(read_file(bad_journal) == journal);
    if (!bad.empty()) {
        if (db_as_given) CHECK(read_file(bad) == db);
        if (!rollback && journal_as_given) CHECK(read_file(bad.string() + "-wal") == journal);
        if (rollback || journal.empty()) CHECK(!fs::exists(bad.string() + "-wal"));
    }

    for (const auto& e : store->entries())
        CHECK(e.type != host::Prefs::Type::String || e.s.size() <= host::Prefs::max_string_bytes);
    store->set_int("fuzz.int", 7);
    CHECK(store->set_string("fuzz.string", "written"));
    store->flush();
    CHECK(!store->dirty());
    const auto before = store->entries();
    store.reset();

    auto again = open_quietly(path, error);
    CHECK(again != nullptr);
    CHECK(moved_aside().size() == moved.size());
    const auto after = again->entries();
    CHECK(after.size() == before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        const auto &a = after[i], &b = before[i];
        CHECK(a.key == b.key && a.type == b.type && a.i == b.i && a.s == b.s);
        CHECK(std::memcmp(&a.f, &b.f, sizeof a.f) == 0);
    }
}

}  // namespace fuzz_profile

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_profile::setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_profile::run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
