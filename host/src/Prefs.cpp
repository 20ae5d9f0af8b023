#include "host/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "host/log.h"

namespace host {

namespace {

namespace fs = std::filesystem;

// 'MOXP' in the database header marks a file as ours; user_version is the layout of the table below.
constexpr int kApplicationId = 0x4D4F5850;
constexpr int kSchemaVersion = 1;

// `value` is declared BLOB because that affinity stores every value as bound: under the NUMERIC affinity
// an undeclared or "ANY" column gets, the string "123" would come back as an integer.
constexpr const char* kCreateTable =  // as SQLite keeps it in the schema
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB) WITHOUT ROWID";
constexpr const char* kStampHeader = "PRAGMA application_id = 1297045584; PRAGMA user_version = 1;";
static_assert(kApplicationId == 1297045584);

const char* type_name(Prefs::Type t) {
    switch (t) {
        case Prefs::Type::Int:
            return "int";
        case Prefs::Type::Float:
            return "float";
        case Prefs::Type::String:
            return "string";
    }
    return "?";
}

bool is_bad_file(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement that yields one row of one column; `text` receives it as text.
int query_one(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        text.clear();  // also for no row
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            const auto* p = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr;
            if (p) text.assign(reinterpret_cast<const char*>(p), sqlite3_column_bytes(st, 0));
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

int query_int(sqlite3* db, const char* sql, std::int64_t& value) {
    std::string text;
    int rc = query_one(db, sql, text);
    if (rc == SQLITE_OK) value = std::strtoll(text.c_str(), nullptr, 10);
    return rc;
}

// What the file's own header says, read without SQLite and so before any journal beside it is applied.
struct RawHeader {
    std::uint32_t application_id = 0;  // 0 also for a file too short to hold one, or not SQLite's
    bool wal_mode = false;
};

RawHeader raw_header(const std::string& path) {
    std::array<char, 100> header{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(header.data(), header.size())) return {};
    if (std::string_view(header.data(), 16) != std::string_view("SQLite format 3\0", 16)) return {};
    RawHeader out;
    for (int i = 68; i < 72; ++i)
        out.application_id = out.application_id << 8 | static_cast<unsigned char>(header[i]);
    out.wal_mode = header[18] == 2 && header[19] == 2;
    return out;
}

// Why the profile at `path` cannot be written, asked of the file system: after a refused open SQLite's
// errno is that of its last fallback (opening read-only a file that is not there), not the cause.
std::string write_refusal(const std::string& path) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec)) && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return "cannot write " + path + ": " + std::generic_category().message(errno);
    // The write-ahead log and its index are made beside the file.
    std::string dir = fs::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    if (faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return "cannot write in the folder " + dir + ": " + std::generic_category().message(errno);
    return "";
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool present(const std::string& name) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(name, ec));
}

bool taken(const std::string& name) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (present(name + suffix)) return true;
    return false;
}

// `path.bad-TIMESTAMP`, numbered when that or one of its journal names is taken.
std::string aside_name(const std::string& path) {
    const std::string base = path + ".bad-" + timestamp();
    std::string target = base;
    for (int n = 1; taken(target); ++n) target = base + "-" + std::to_string(n);
    return target;
}

void report(const std::string& msg) {
    log_error(msg);
    std::fprintf(stderr, "moxie: %s\n", msg.c_str());
}

// Renames the file and the journal files that belong with it; a stale write-ahead log left beside a
// fresh database would be replayed into it.
bool move_aside(const std::string& path, const std::string& reason, std::string& error) {
    const std::string target = aside_name(path);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string from = path + suffix;
        if (*suffix && !present(from)) continue;
        std::error_code ec;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            error = "cannot move the unusable profile " + from + " (" + reason + ") aside to " + target +
                    suffix + ": " + ec.message();
            return false;
        }
    }
    report("Prefs: " + path + " is not a usable profile (" + reason + "); moved it to " + target +
           " and started a fresh profile");
    return true;
}

// SQLite plays a rollback journal back into the file at its first read, whichever database wrote the
// journal. A profile keeps a write-ahead log, so a journal beside a file in that mode is none of its
// own: it goes aside alone, and the profile opens as it is.
bool move_journal_aside(const std::string& path, std::string& error) {
    const std::string from = path + "-journal", to = aside_name(path) + "-journal";
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        error = "cannot move the stray rollback journal " + from + " aside to " + to + ": " + ec.message();
        return false;
    }
    report("Prefs: " + from +
           " is a rollback journal, which a profile keeping a write-ahead log never has; moved it to " + to);
    return true;
}

Prefs* g_current = nullptr;

}  // namespace

std::unique_ptr<Prefs> Prefs::open(const std::string& path, std::string& error) {
    error.clear();
    if (path.empty()) {
        error = "the profile path is empty";
        return nullptr;
    }
    if (path != ":memory:") {
        const fs::path parent = fs::path(path).parent_path();
        std::error_code ec;
        if (!parent.empty() && !fs::is_directory(parent, ec)) {
            fs::create_directories(parent, ec);
            if (ec) {
                error = "cannot create the profile directory " + parent.string() + " for " + path + ": " +
                        ec.message();
                return nullptr;
            }
        }
    }
    // A second round only follows a move-aside, after which the path is free.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<Prefs> store(new Prefs(path));
        const bool had_log = present(path + "-wal"), had_index = present(path + "-shm");
        std::string reason;
        switch (store->connect(error, reason)) {
            case Opened::ok:
                return store;
            case Opened::failed:
                return nullptr;
            case Opened::bad_file:
                break;
        }
        store.reset();
        if (path == ":memory:") {
            if (error.empty()) error = "cannot open the profile " + path + ": " + reason;
            return nullptr;
        }
        // A log and its index that SQLite made itself while reading the bad file hold nothing of it: a log
        // made by reading stays empty.
        std::error_code ec;
        if (!had_log && fs::file_size(path + "-wal", ec) == 0 && !ec) fs::remove(path + "-wal", ec);
        if (!had_index) fs::remove(path + "-shm", ec);
        if (!move_aside(path, reason, error)) {
            if (error.empty()) error = "cannot open the profile " + path + ": " + reason;
            return nullptr;
        }
    }
    error = "cannot start a fresh profile at " + path + ": it is still unreadable after moving it aside";
    return nullptr;
}

std::string Prefs::default_path() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "moxie" / "profile.db").string();
    const char* home = std::getenv("HOME");
    if (home && home[0]) return (fs::path(home) / ".local" / "share" / "moxie" / "profile.db").string();
    return "moxie-profile.db";
}

Prefs::Opened Prefs::connect(std::string& error, std::string& bad_reason) {
    auto fail = [&](const std::string& what) {
        error = "cannot open the profile " + path_ + ": " + what;
        return Opened::failed;
    };
    const bool on_disk = path_ != ":memory:";
    // `reading`: a plain error while reading the schema or the header comes from the file's content
    // ("unsupported file format"), and so does running out of memory there (a header field out of range
    // does it at once, and a profile's schema is a few hundred bytes); other causes have codes of their own.
    auto sqlite_fail = [&](int rc, const char* doing, bool reading = false) {
        std::string what = std::string(doing) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        if (is_bad_file(rc) || (reading && (rc == SQLITE_ERROR || (rc & 0xff) == SQLITE_NOMEM))) {
            bad_reason = what;
            return Opened::bad_file;
        }
        const int primary = rc & 0xff;
        if (on_disk && (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY))
            if (std::string refusal = write_refusal(path_); !refusal.empty()) return fail(refusal);
        if (int sys = db_ ? sqlite3_system_errno(db_) : 0)
            what += " (" + std::generic_category().message(sys) + ")";
        return fail(what);
    };

    const RawHeader own = on_disk ? raw_header(path_) : RawHeader{};
    if (own.wal_mode && present(path_ + "-journal") && !move_journal_aside(path_, error)) {
        error = "cannot open the profile " + path_ + ": " + error;
        return Opened::failed;
    }

    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return sqlite_fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // Reads below already see the write-ahead log beside the file, but until the two are known to make a
    // profile, closing must not checkpoint that log into the file: a log of another database would
    // overwrite the profile before it is moved aside.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // No schema or header change until the file is known to be a profile.
    std::int64_t objects = 0, app_id = 0, version = 0;
    if ((rc = query_int(db_, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
        return sqlite_fail(rc, "reading the schema", true);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        if (!on_disk) return fail("the database is read-only");
        if (std::string refusal = write_refusal(path_); !refusal.empty()) return fail(refusal);
        // The file system would let it be written: its own header names a format SQLite only reads.
        bad_reason = "a file format version SQLite can only read";
        return Opened::bad_file;
    }
    if ((rc = query_int(db_, "PRAGMA application_id", app_id)) != SQLITE_OK)
        return sqlite_fail(rc, "reading the header", true);
    if ((rc = query_int(db_, "PRAGMA user_version", version)) != SQLITE_OK)
        return sqlite_fail(rc, "reading the header", true);

    // What the file itself says, before its log: a profile's id is there from its first checkpoint on, and
    // a log that changes or removes it belongs to another database.
    const std::uint32_t own_id = own.application_id;
    if (own_id != 0 && own_id != static_cast<std::uint32_t>(kApplicationId)) {
        bad_reason = "an SQLite database of another kind (application_id " + std::to_string(own_id) + ", " +
                     std::to_string(objects) + " schema objects)";
        return Opened::bad_file;
    }
    if (own_id != 0 && app_id != kApplicationId) {
        bad_reason = "the write-ahead log " + path_ +
                     "-wal beside it belongs to another database: application_id " + std::to_string(app_id) +
                     ", " + std::to_string(objects) + " schema objects";
        return Opened::bad_file;
    }

    const bool fresh = objects == 0 && app_id == 0 && version == 0;
    if (!fresh) {
        if (app_id != kApplicationId) {
            bad_reason = "an SQLite database of another kind (application_id " + std::to_string(app_id) +
                         ", " + std::to_string(objects) + " schema objects)";
            return Opened::bad_file;
        }
        if (version != kSchemaVersion) {
            bad_reason = "profile layout version " + std::to_string(version) + " is not known";
            return Opened::bad_file;
        }
        // Exactly the one table, as this store declares it: another layout would refuse every write, and
        // a trigger or view would run SQL of the file's choosing on them.
        std::string table;
        if ((rc = query_one(db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                            table)) != SQLITE_OK)
            return sqlite_fail(rc, "reading the schema", true);
        if (objects != 1 || table != kCreateTable) {
            bad_reason = "a profile's header over a schema of its own (" + std::to_string(objects) +
                         " schema objects" + (table.empty() ? ", no prefs table" : "") + ")";
            return Opened::bad_file;
        }
    }
    // Also for a file that looks empty: a damaged one would take the new profile's first writes and then
    // be refused, with them, at the next start.
    std::string verdict;
    if ((rc = query_one(db_, "PRAGMA integrity_check(1)", verdict)) != SQLITE_OK)
        return sqlite_fail(rc, "integrity check", true);
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        bad_reason = "integrity check failed: " + verdict;
        return Opened::bad_file;
    }

    // In WAL mode a commit is atomic whatever happens to the process, so synchronous=NORMAL is enough for
    // a SIGKILL to lose nothing that flush() returned from. A power loss or OS crash can roll back the
    // last frames committed since the previous checkpoint, never leaving a partial one.
    std::string mode;
    if ((rc = query_one(db_, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK)
        return sqlite_fail(rc, "switching to WAL");
    if (mode != "wal" && path_ != ":memory:")
        log_warning("Prefs: " + path_ + " cannot use a write-ahead log here; journal mode is " + mode);
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return sqlite_fail(rc, "setting synchronous");
    const std::string create = std::string("BEGIN;") + kCreateTable + ";" + kStampHeader + "COMMIT;";
    if (fresh && (rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
        return sqlite_fail(rc, "creating the profile");

    if (const Opened loaded = load(error, bad_reason); loaded != Opened::ok) return loaded;
    if (!prepare_statements(error)) return Opened::failed;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Opened::ok;
}

bool Prefs::prepare_statements(std::string& error) {
    struct Def {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Def defs[] = {
        {&begin_, "BEGIN"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&delete_one_, "DELETE FROM prefs WHERE key = ?1"},
        {&delete_every_, "DELETE FROM prefs"},
    };
    for (const Def& d : defs) {
        if (sqlite3_prepare_v3(db_, d.sql, -1, SQLITE_PREPARE_PERSISTENT, d.stmt, nullptr) != SQLITE_OK) {
            error =
                "cannot open the profile " + path_ + ": preparing \"" + d.sql + "\": " + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

Prefs::Opened Prefs::load(std::string& error, std::string& bad_reason) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        bad_reason = std::string("no profile table: ") + sqlite3_errmsg(db_);
        return Opened::bad_file;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Read before the text: sqlite3_column_text converts the value it reads.
        const bool text_key = sqlite3_column_type(st, 0) == SQLITE_TEXT;
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key(k ? k : "", sqlite3_column_bytes(st, 0));
        const std::int64_t code = sqlite3_column_int64(st, 1);
        const int vt = sqlite3_column_type(st, 2);
        Slot slot;
        bool ok = false;
        if (code == static_cast<int>(Type::Int) && vt == SQLITE_INTEGER) {
            const std::int64_t v = sqlite3_column_int64(st, 2);
            ok = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
            slot.type = Type::Int;
            slot.i = static_cast<int>(v);
        } else if (code == static_cast<int>(Type::Float) && vt == SQLITE_FLOAT) {
            ok = true;
            slot.type = Type::Float;
            slot.f = static_cast<float>(sqlite3_column_double(st, 2));
        } else if (code == static_cast<int>(Type::Float) && vt == SQLITE_INTEGER) {
            const std::int64_t bits = sqlite3_column_int64(st, 2);
            ok = bits >= 0 && bits <= std::numeric_limits<std::uint32_t>::max();
            slot.type = Type::Float;
            slot.f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        } else if (code == static_cast<int>(Type::String) && (vt == SQLITE_BLOB || vt == SQLITE_TEXT)) {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(st, 2));
            const auto n = static_cast<std::size_t>(sqlite3_column_bytes(st, 2));
            ok = n <= max_string_bytes;
            slot.type = Type::String;
            if (p) slot.s.assign(p, n);
        }
        if (!text_key) {
            log_warning("Prefs: " + path_ + ": ignoring a stored entry whose key \"" + key +
                        "\" is not text");
        } else if (ok) {
            map_.insert_or_assign(std::move(key), std::move(slot));
        } else {
            log_warning("Prefs: " + path_ + ": ignoring the stored entry for key \"" + key +
                        "\" (type code " + std::to_string(code) + " with a value it cannot hold)");
        }
    }
    std::string what = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE) return Opened::ok;
    map_.clear();
    if (is_bad_file(rc)) {
        bad_reason = "reading the entries: " + what;
        return Opened::bad_file;
    }
    error = "cannot open the profile " + path_ + ": reading the entries: " + what;
    return Opened::failed;
}

Prefs::~Prefs() {
    flush();
    if (g_current == this) g_current = nullptr;
    close();
}

void Prefs::close() {
    for (sqlite3_stmt* st : {begin_, commit_, rollback_, upsert_, delete_one_, delete_every_})
        sqlite3_finalize(st);
    begin_ = commit_ = rollback_ = upsert_ = delete_one_ = delete_every_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

const Prefs::Slot* Prefs::find(std::string_view key, Type want) const {
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    if (it->second.type != want) {
        log_warning(cat("Prefs: key \"", key, "\" holds a ", type_name(it->second.type), ", read as ",
                        type_name(want), "; returning the fallback"));
        return nullptr;
    }
    return &it->second;
}

int Prefs::get_int(std::string_view key, int fallback) const {
    const Slot* s = find(key, Type::Int);
    return s ? s->i : fallback;
}

float Prefs::get_float(std::string_view key, float fallback) const {
    const Slot* s = find(key, Type::Float);
    return s ? s->f : fallback;
}

std::string Prefs::get_string(std::string_view key, std::string_view fallback) const {
    const Slot* s = find(key, Type::String);
    return s ? s->s : std::string(fallback);
}

bool Prefs::has_key(std::string_view key) const {
    return map_.find(key) != map_.end();
}

Prefs::Node& Prefs::node_for(std::string_view key, Type type, bool& unchanged_type) {
    auto it = map_.find(key);
    if (it == map_.end()) {
        it = map_.emplace(std::string(key), Slot{}).first;
        it->second.type = type;
        unchanged_type = false;
        return *it;
    }
    unchanged_type = it->second.type == type;
    if (!unchanged_type) {
        it->second.type = type;
        it->second.s = std::string();
    }
    return *it;
}

void Prefs::mark(Node& node) {
    if (node.second.pending) return;
    node.second.pending = true;
    pending_.push_back(&node);
}

void Prefs::set_int(std::string_view key, int value) {
    bool same_type = false;
    Node& n = node_for(key, Type::Int, same_type);
    if (same_type && n.second.i == value) return;
    n.second.i = value;
    mark(n);
}

void Prefs::set_float(std::string_view key, float value) {
    bool same_type = false;
    Node& n = node_for(key, Type::Float, same_type);
    // Bitwise, so that 0 and -0, or two NaNs, are told apart.
    if (same_type && std::bit_cast<std::uint32_t>(n.second.f) == std::bit_cast<std::uint32_t>(value)) return;
    n.second.f = value;
    mark(n);
}

bool Prefs::set_string(std::string_view key, std::string_view value) {
    if (value.size() > max_string_bytes) {
        log_warning(cat("Prefs: the string for key \"", key, "\" is ", value.size(), " bytes, over the ",
                        max_string_bytes, "-byte limit; not stored"));
        return false;
    }
    bool same_type = false;
    Node& n = node_for(key, Type::String, same_type);
    if (same_type && n.second.s == value) return true;
    n.second.s.assign(value);
    mark(n);
    return true;
}

void Prefs::delete_key(std::string_view key) {
    auto it = map_.find(key);
    if (it == map_.end()) return;
    if (it->second.pending) {
        auto p = std::find(pending_.begin(), pending_.end(), &*it);
        *p = pending_.back();
        pending_.pop_back();
    }
    // After a delete_all every row on disk goes anyway.
    if (!wipe_) deleted_.insert(it->first);
    map_.erase(it);
}

void Prefs::delete_all() {
    map_.clear();
    pending_.clear();
    deleted_.clear();
    wipe_ = true;
}

void Prefs::flush() {
    if (!db_ || !dirty()) return;
    if (!write_changes()) return;
    for (Node* n : pending_) n->second.pending = false;
    pending_.clear();
    deleted_.clear();
    wipe_ = false;
    ++flush_count_;
    if (write_failing_) {
        write_failing_ = false;
        log("Prefs: " + path_ + " is being written again");
    }
}

bool Prefs::write_changes() {
    std::string what;
    auto run = [&](sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) what = sqlite3_errmsg(db_);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    auto bind_key = [](sqlite3_stmt* st, const std::string& key) {
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    };

    bool ok = run(begin_);
    if (ok && wipe_) ok = run(delete_every_);
    for (auto it = deleted_.begin(); ok && it != deleted_.end(); ++it) {
        bind_key(delete_one_, *it);
        ok = run(delete_one_);
    }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const Node& n = **it;
        const Slot& s = n.second;
        bind_key(upsert_, n.first);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(s.type));
        switch (s.type) {
            case Type::Int:
                sqlite3_bind_int(upsert_, 3, s.i);
                break;
            case Type::Float:
                // A REAL holds every float exactly, but SQLite turns NaN into NULL: keep its bits instead.
                if (std::isnan(s.f))
                    sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(s.f));
                else
                    sqlite3_bind_double(upsert_, 3, s.f);
                break;
            case Type::String:
                sqlite3_bind_blob(upsert_, 3, s.s.data(), static_cast<int>(s.s.size()), SQLITE_STATIC);
                break;
        }
        ok = run(upsert_);
    }
    if (ok) ok = run(commit_);
    if (ok) return true;

    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    // Reported once per run of failures; the changes stay pending and are tried again next frame.
    if (!write_failing_) {
        write_failing_ = true;
        const std::string msg = "Prefs: cannot write the profile " + path_ + ": " + what;
        log_error(msg);
        std::fprintf(stderr, "moxie: %s\n", msg.c_str());
    }
    return false;
}

std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> out;
    out.reserve(map_.size());
    for (const auto& [key, s] : map_) out.push_back(Entry{key, s.type, s.i, s.f, s.s});
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

Prefs& prefs() {
    if (g_current) return *g_current;
    static std::unique_ptr<Prefs> fallback = [] {
        std::string error;
        auto store = Prefs::open(":memory:", error);
        // Without SQLite memory a store that never writes still answers reads and sets.
        return store ? std::move(store) : std::unique_ptr<Prefs>(new Prefs(":memory:"));
    }();
    return *fallback;
}

void set_current_prefs(Prefs* store) {
    g_current = store;
}

}  // namespace host
