/*
 * Exercises a SQLite-backed preference store against real files, killed processes and deliberately
 * broken databases. Fixture tests get a temporary directory of their own; the usual path is to
 * open the store, change it, destroy it so that its destructor flushes, and open it again to see
 * what reached the disk. What the store complains about is read from a process-wide log, which
 * tests clear just before the step they judge. Files the store refuses turn up beside the profile
 * under a "profile.db.bad-" name and are compared byte for byte with the originals. Work that
 * needs a kill, another user or private mounts runs in a forked child that answers through a pipe.
 */
#include "host/Prefs.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/World.h"
#include "host/log.h"

namespace fs = std::filesystem;
using host::Prefs;

namespace {

// A file that cannot be opened reads as an empty string, so tests that compare a log or journal
// first assert that the original is not empty.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream's destructor flushes it, so the bytes are handed to the
// system by the time the function returns.
void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Keeps the order of the log, so a test can address the first warning as element 0.
std::vector<std::string> log_lines(host::LogLevel level) {
    std::vector<std::string> out;
    for (const auto& e : host::the_log().entries())
        if (e.level == level) out.push_back(e.text);
    return out;
}

// Plain substring search, with the parts in any order. Tests use it to pin the facts a message
// must carry, such as a key or a path, and leave its wording free.
bool mentions(const std::string& text, std::initializer_list<std::string> parts) {
    for (const auto& p : parts)
        if (text.find(p) == std::string::npos) return false;
    return true;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so the template has to live in a mutable
        // string.
        std::string tmpl = (fs::temp_directory_path() / "moxie-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "profile.db").string();
        // The log outlives a single test; without this, messages from an earlier one would be
        // counted here.
        host::the_log().clear();
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result, so it
    // may hand back null and callers that go on to dereference assert first. The error must be
    // empty even when a bad file was moved aside: recovery counts as a successful open. Callers
    // reset their old store beforehand, since assigning over it would open the new one while the
    // old is still alive and unflushed.
    std::unique_ptr<Prefs> reopen() {
        std::string error;
        auto store = Prefs::open(path_, error);
        EXPECT_TRUE(store) << error;
        EXPECT_EQ(error, "");
        return store;
    }

    // The prefix also matches the -wal, -shm and -journal companions of a moved file. Directory
    // iteration has no defined order, so callers must not rely on positions once there is more
    // than one entry.
    std::vector<fs::path> bad_files() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("profile.db.bad-", 0) == 0) out.push_back(e.path());
        }
        return out;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(PrefsTest, ValuesRoundTripExactlyThroughTheFile) {
    // Picked to break any store that goes through text or normalises values: both zeros,
    // subnormals, infinities and a NaN whose payload bits must survive. 16777217 is 2^24 + 1,
    // which a float cannot hold, so the literal itself already rounds to 16777216.
    const float floats[] = {0.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::bit_cast<float>(0x7fc01234u),  // NaN with a payload
                            0.1f,
                            1.0f / 3.0f,
                            16777217.0f};
    const int ints[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    std::string all_bytes(Prefs::max_string_bytes, '\0');
    // 7 shares no factor with 256, so the sequence 0, 7, 14 ... 252, 3, 10 ... runs through all
    // 256 byte values before it repeats. The string is exactly as long as the limit allows.
    for (std::size_t i = 0; i < all_bytes.size(); ++i) all_bytes[i] = static_cast<char>(i * 7 % 256);
    // Text that looks like a number must stay text, the quote must not end an SQL literal, and
    // embedded NULs must not cut the value short. The explicit length in the second entry is
    // needed because the constructor would otherwise stop at the NUL.
    const std::string strings[] = {"",
                                   std::string("a\0b", 3),
                                   "123",
                                   " 4.5e3 ",
                                   "x'); DROP TABLE prefs;--",
                                   "\xc3\xbcnicode",
                                   std::string(1, '\0'),
                                   all_bytes};

    auto write_all = [&](Prefs& p) {
        for (std::size_t i = 0; i < std::size(floats); ++i) p.set_float("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(ints); ++i) p.set_int("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(strings); ++i)
            p.set_string("s" + std::to_string(i), strings[i]);
        // Keys that differ only in case are two separate entries.
        p.set_int("Case", 1);
        p.set_int("case", 2);
    };
    // Floats are compared by their bits, because -0.0f == 0.0f would hide a lost sign and a NaN
    // never equals itself. The fallback 7 is not among the stored numbers, so a missing key cannot
    // pass for a stored one.
    auto check_all = [&](const Prefs& p, const char* when) {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < std::size(floats); ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(p.get_float("f" + std::to_string(i), 7.0f)),
                      std::bit_cast<std::uint32_t>(floats[i]))
                << "float " << i;
        for (std::size_t i = 0; i < std::size(ints); ++i)
            EXPECT_EQ(p.get_int("i" + std::to_string(i), 7), ints[i]);
        for (std::size_t i = 0; i < std::size(strings); ++i)
            EXPECT_EQ(p.get_string("s" + std::to_string(i), "fallback"), strings[i]) << "string " << i;
        EXPECT_EQ(p.get_int("Case"), 1);
        EXPECT_EQ(p.get_int("case"), 2);
    };

    {
        auto store = reopen();
        write_all(*store);
        check_all(*store, "in memory");
    }  // the destructor flushes
    auto store = reopen();
    check_all(*store, "after reopen");
    EXPECT_TRUE(log_lines(host::LogLevel::warning).empty());

    const auto entries = store->entries();
    // 13 floats, 5 ints, 8 strings and the two case-differing keys make 28 entries; a larger
    // number would mean the store lists something of its own.
    ASSERT_EQ(entries.size(), std::size(floats) + std::size(ints) + std::size(strings) + 2);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const auto& a, const auto& b) { return a.key < b.key; }));
    // Upper-case letters sort before lower-case ones, so the order is by bytes and not by locale.
    EXPECT_EQ(entries.front().key, "Case");
}

TEST_F(PrefsTest, OverLongStringIsRefusedAndTheOldValueKept) {
    auto store = reopen();
    store->set_string("name", "old");
    // One byte over the limit, once for a key that has a value and once for a key that does not
    // exist yet. The first must keep "old", the second must not come into being.
    store->set_string("name", std::string(Prefs::max_string_bytes + 1, 'x'));
    store->set_string("fresh", std::string(Prefs::max_string_bytes + 1, 'x'));
    EXPECT_EQ(store->get_string("name"), "old");
    EXPECT_FALSE(store->has_key("fresh"));
    const auto warnings = log_lines(host::LogLevel::warning);
    // One warning for each refused call. The message has to name the key and the length that was
    // refused, here 65536 + 1.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(mentions(warnings[0], {"\"name\"", "65537"})) << warnings[0];
    // Opening again shows that the refused string was not queued for the file either.
    store.reset();
    EXPECT_EQ(reopen()->get_string("name"), "old");
}

TEST_F(PrefsTest, WrongTypeReadReturnsTheFallbackAndWarns) {
    auto store = reopen();
    store->set_int("coins", 5);
    store->set_float("volume", 0.5f);
    store->set_string("player", "Ann");
    // Each reader returns whether it got its fallback. The fallbacks differ from anything a
    // conversion would give: int 5 read as a float must yield 2.5, not 5.0.
    struct Case {
        std::function<bool()> read_gives_fallback;
        std::string key, stored, asked;
    };
    const Case cases[] = {
        {[&] { return store->get_float("coins", 2.5f) == 2.5f; }, "coins", "int", "float"},
        {[&] { return store->get_string("coins", "none") == "none"; }, "coins", "int", "string"},
        {[&] { return store->get_int("volume", -3) == -3; }, "volume", "float", "int"},
        {[&] { return store->get_int("player", 9) == 9; }, "player", "string", "int"},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that exactly one warning can be demanded from each read.
        host::the_log().clear();
        EXPECT_TRUE(c.read_gives_fallback()) << c.key << " read as " << c.asked;
        const auto warnings = log_lines(host::LogLevel::warning);
        ASSERT_EQ(warnings.size(), 1u) << c.key;
        EXPECT_TRUE(mentions(warnings[0], {"\"" + c.key + "\"", c.stored, c.asked})) << warnings[0];
    }

    host::the_log().clear();
    EXPECT_EQ(store->get_int("missing", 4), 4);
    EXPECT_TRUE(log_lines(host::LogLevel::warning).empty()) << "a missing key is not a wrong type";

    store->set_string("coins", "many");  // a set of another type replaces value and type
    store.reset();
    store = reopen();
    EXPECT_EQ(store->get_string("coins"), "many");
    EXPECT_EQ(store->get_int("coins", -1), -1);
}

TEST_F(PrefsTest, DeletesPersistAcrossReopen) {
    auto store = reopen();
    for (const char* k : {"a", "b", "c", "d"}) store->set_int(k, 1);
    // Keys a to d are set before the save and partly deleted after it, while e is both set and
    // deleted after it, so the two kinds of delete are covered side by side.
    store->save();
    store->delete_key("b");
    store->delete_key("d");
    store->set_int("d", 4);  // deleted then set again in the same frame
    store->set_int("e", 5);
    store->delete_key("e");  // set then deleted in the same frame
    store.reset();

    store = reopen();
    EXPECT_TRUE(store->has_key("a"));
    EXPECT_FALSE(store->has_key("b"));
    EXPECT_EQ(store->get_int("d"), 4);
    EXPECT_FALSE(store->has_key("e"));

    // The set that follows must survive the wipe although both belong to the same flush; the
    // single entry after reopening shows that the order was kept.
    store->delete_all();
    store->set_int("after", 7);
    EXPECT_FALSE(store->has_key("a"));
    store.reset();
    store = reopen();
    ASSERT_EQ(store->entries().size(), 1u);
    EXPECT_EQ(store->get_int("after"), 7);
}

TEST_F(PrefsTest, FlushWritesOnlyTheChangesInOneTransaction) {
    auto store = reopen();
    // 22 changed keys, yet the flush count below goes up by just one: it counts flushes that had
    // something to write, not rows.
    for (int i = 0; i < 21; ++i) store->set_int("k" + std::to_string(i), i);
    store->set_int("untouched", 1);
    EXPECT_TRUE(store->dirty());
    store->flush();
    EXPECT_EQ(store->flush_count(), 1);
    EXPECT_FALSE(store->dirty());
    store->flush();
    store->set_int("k3", 3);  // same value: nothing changed
    store->flush();
    // Neither the flush with nothing pending nor the one after setting an equal value adds to the
    // count.
    EXPECT_EQ(store->flush_count(), 1);

    // Change the row behind the store's back; a flush that rewrote everything would undo it.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(raw, "UPDATE prefs SET value = 99 WHERE key = 'untouched'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);

    // A changed value, a deletion and a change of type go out together and again count as one
    // flush.
    store->set_int("k0", 100);
    store->delete_key("k1");
    store->set_float("k2", 2.5f);
    store->flush();
    EXPECT_EQ(store->flush_count(), 2);
    store.reset();
    store = reopen();
    // The open store still held 1 for this key, so finding 99 proves that the flush left unchanged
    // rows alone.
    EXPECT_EQ(store->get_int("untouched"), 99);
    EXPECT_EQ(store->get_int("k0"), 100);
    EXPECT_FALSE(store->has_key("k1"));
    EXPECT_EQ(store->get_float("k2"), 2.5f);
}

TEST_F(PrefsTest, AFrameWithChangesCommitsThemAtItsEnd) {
    auto store = reopen();
    host::World world;
    // The world gets a plain pointer while the test keeps ownership, so it is detached again at
    // the end.
    world.set_prefs(store.get());
    world.step();
    // Taken after one step, so that anything the first frame writes by itself does not count
    // towards the difference.
    const auto before = store->flush_count();
    store->set_int("haveCoins", 1250);
    world.step();
    EXPECT_EQ(store->flush_count(), before + 1);
    // What a crash right after this frame would leave on disk.
    EXPECT_EQ(reopen()->get_int("haveCoins"), 1250);
    world.set_prefs(nullptr);
}

// Content of the multi-page value written with counter n, so that a torn frame shows.
std::string pad_for(int n) {
    // Lengths cycle through 100, 3100, 6100, 9100 and 12100 bytes and letters through a to z, so
    // neighbouring counters differ in both: 4 gives 12100 times 'e', 5 gives 100 times 'f'.
    return std::string(static_cast<std::size_t>(n % 5) * 3000 + 100, static_cast<char>('a' + n % 26));
}

// Body of the child that is to be killed. It sends its starting counter once the store is open and
// then each counter after its flush has returned, so a number in the pipe stands for a frame that
// must be on disk. It leaves through _exit, because returning would run the rest of the test and
// its teardown in the child.
[[noreturn]] void run_writer(const std::string& path, int report_fd) {
    // If the test process itself dies, the kernel takes the writer down with it instead of leaving
    // it to run on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::string error;
    auto store = Prefs::open(path, error);
    if (!store) _exit(2);
    auto report = [&](std::int64_t v) {
        // Retries when a signal interrupts the write. Eight bytes are below the size up to which a
        // pipe write is atomic, so the reader does not see half a number.
        while (write(report_fd, &v, sizeof v) < 0 && errno == EINTR) {
        }
    };
    int counter = store->get_int("a");
    report(counter);  // ready
    // Just an upper bound; a writer that got this far would exit normally and fail the parent's
    // check for SIGKILL.
    for (int frame = 0; frame < 1000000; ++frame) {
        ++counter;
        // "a" and "b" are set on either side of the large value, so a frame that was only partly
        // committed shows as a mismatch between the three.
        store->set_int("a", counter);
        store->set_string("pad", pad_for(counter));
        store->set_int("b", counter);
        store->flush();
        report(counter);
    }
    _exit(0);
}

TEST_F(PrefsTest, SigkillNeverLeavesHalfAFrameNorLosesAFlushedOne) {
    // A fixed seed repeats the same delays on each run, though where a kill lands still depends on
    // scheduling.
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    int last = 0;
    // The rounds share one profile, so each writer continues from what the previous kill left
    // behind.
    for (int round = 0; round < 200; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            run_writer(path_, fds[1]);
        }
        // The parent must drop its copy of the write end, or the read loop below would never see
        // end of file and would hang after the kill.
        close(fds[1]);
        std::int64_t v = 0;
        const bool ready = read(fds[0], &v, sizeof v) == sizeof v;
        // Waiting starts after the ready report, which aims the kill at the frame loop and not at
        // opening the store.
        if (ready) usleep(static_cast<useconds_t>(delay_us(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Starts from the ready value, which is right when the kill came before the first frame.
        // The pipe keeps what was written before the child died, so draining it afterwards yields
        // the last report.
        std::int64_t reported = v;
        while (read(fds[0], &v, sizeof v) == sizeof v) reported = v;
        close(fds[0]);
        ASSERT_TRUE(ready) << "writer failed to start in round " << round;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << round;

        auto store = reopen();
        ASSERT_TRUE(store);
        const int a = store->get_int("a"), b = store->get_int("b");
        ASSERT_EQ(a, b) << "half a frame in round " << round;
        // A counter of 0 means that no frame was ever committed, and then the padding must be
        // missing as well.
        ASSERT_EQ(store->get_string("pad"), a ? pad_for(a) : "") << round;
        // The writer may commit one frame past its last report before the kill lands.
        ASSERT_GE(a, reported) << "a reported flush was lost in round " << round;
        // With 57 as the last report, 57 and 58 are both correct: frame 58 may be committed but
        // not yet reported.
        ASSERT_LE(a, reported + 1) << round;
        ASSERT_GE(a, last) << round;
        last = a;
    }
    // More than one frame per round on average.
    EXPECT_GT(last, 200) << "the writer barely ran; the kills did not land mid-frame";
    // What a killed writer leaves beside the profile has to be recovered, not treated as damage.
    EXPECT_TRUE(bad_files().empty());
}

// A way to spoil the profile: `make` leaves a file at the path that the store must refuse.
struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
};

// 300 values of 400 bytes give at least 120000 bytes, enough for the truncation and the damaged
// range below to hit real content. The destructor flushes them, and other tests rely on the count
// of 300.
void make_profile(const std::string& path) {
    std::string error;
    auto store = Prefs::open(path, error);
    for (int i = 0; i < 300; ++i) store->set_string("key" + std::to_string(i), std::string(400, 'v'));
}

const BadFile kBadFiles[] = {
    {"truncated profile",
     [](const std::string& path) {
         make_profile(path);
         // The beginning survives, so the file still starts like a profile and only its tail is
         // gone.
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"garbage",
     [](const std::string& path) {
         std::mt19937 rng(7);
         std::string bytes(10000, '\0');
         for (auto& c : bytes) c = static_cast<char>(rng());
         write_file(path, bytes);
     }},
    {"another SQLite schema",
     [](const std::string& path) {
         // A perfectly valid database that merely is not a profile; it must not be taken over.
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db,
                      "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    {"profile with a damaged page",
     [](const std::string& path) {
         make_profile(path);
         std::string bytes = read_file(path);
         // Overwrites bytes 12288 to 12487, the start of the fourth page when pages are 4096
         // bytes. The first page stays intact, so looking at the file header alone would not find
         // this.
         for (std::size_t i = 4096 * 3; i < 4096 * 3 + 200; ++i) bytes[i] = '\x5a';
         write_file(path, bytes);
     }},
};

TEST_F(PrefsTest, BadFilesAreMovedAsideReportedAndAFreshProfileStarts) {
    std::vector<std::pair<fs::path, std::string>> kept;  // every moved file and the bytes it must still hold
    for (const auto& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        bad.make(path_);
        const std::string original = read_file(path_);
        host::the_log().clear();

        // The report also goes to stderr, since whoever starts the program may not see the log.
        testing::internal::CaptureStderr();
        auto store = reopen();
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->entries().empty());

        // Cases follow each other within a second, so later ones also show that nothing is overwritten.
        const auto moved = bad_files();
        // Exactly one more than before, so no companion file may be left under the prefix either.
        ASSERT_EQ(moved.size(), kept.size() + 1);
        // The newcomer is found by elimination, as the directory gives no order.
        fs::path fresh_bad;
        for (const auto& m : moved)
            if (std::none_of(kept.begin(), kept.end(), [&](const auto& k) { return k.first == m; }))
                fresh_bad = m;
        EXPECT_EQ(read_file(fresh_bad), original);
        kept.emplace_back(fresh_bad, original);

        const auto errors = log_lines(host::LogLevel::error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(mentions(errors[0], {path_, fresh_bad.string()})) << errors[0];
        EXPECT_TRUE(mentions(err, {path_, fresh_bad.string()})) << err;

        // The fresh profile must be usable and must be accepted at the next open, without a
        // further file being moved.
        store->set_int("started", 1);
        store.reset();
        store = reopen();
        EXPECT_EQ(store->get_int("started"), 1);
        EXPECT_EQ(bad_files().size(), kept.size());
        // Closed before the file is deleted. The moved files stay for the next case.
        store.reset();
        fs::remove(path_);
    }
    // Checked once more at the end, so that a later case cannot have altered an earlier file.
    for (const auto& [p, bytes] : kept) EXPECT_EQ(read_file(p), bytes) << p;
}

// Leaves `path` holding what `sql` wrote, all of it still in the write-ahead log beside the file.
void write_with_log(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closing the last connection would normally copy the log into the database and delete it;
    // this setting keeps it on disk.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

TEST_F(PrefsTest, ForeignWriteAheadLogIsMovedAsideWithTheProfileByteForByte) {
    // Replaying the second log would leave a valid database without tables, which a careless open
    // could mistake for a new profile.
    const struct {
        const char* name;
        const char* sql;
    } logs[] = {
        {"another database's log",
         "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);"},
        {"a log that would make the profile look empty", "CREATE TABLE t(x); DROP TABLE t;"},
    };
    for (const auto& l : logs) {
        SCOPED_TRACE(l.name);
        // Files moved aside by the previous case have to go, or the search for the moved profile
        // could find the wrong one.
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        make_profile(path_);
        const std::string other = (dir_ / "other.db").string();
        write_with_log(other, l.sql);
        fs::copy_file(other + "-wal", path_ + "-wal");
        // Both are read before the store opens, because opening a database with a log beside it
        // can change either file.
        const std::string db_bytes = read_file(path_), wal_bytes = read_file(path_ + "-wal");
        ASSERT_FALSE(wal_bytes.empty());
        host::the_log().clear();

        testing::internal::CaptureStderr();
        auto store = reopen();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->entries().empty());
        fs::path moved;
        // The prefix also matches the moved log, so the database is recognised as the entry that
        // has a -wal beside it.
        for (const auto& p : bad_files())
            if (fs::exists(p.string() + "-wal")) moved = p;
        ASSERT_FALSE(moved.empty());
        // EXPECT_TRUE on the comparison keeps a failure from printing the whole binary content.
        EXPECT_TRUE(read_file(moved) == db_bytes) << "the profile was written before it was moved aside";
        EXPECT_TRUE(read_file(moved.string() + "-wal") == wal_bytes)
            << "the log moved aside is not the original";
        const auto errors = log_lines(host::LogLevel::error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(mentions(errors[0], {path_ + "-wal", "another database", moved.string()})) << errors[0];
        store.reset();

        // The file moved aside still holds the profile, once its own log is beside it again.
        fs::rename(moved.string() + "-wal", dir_ / "stray-wal");
        // Removing a file that does not exist is not an error, so it does not matter whether an
        // index was left.
        fs::remove(moved.string() + "-shm");
        std::string error;
        auto kept = Prefs::open(moved.string(), error);
        ASSERT_TRUE(kept) << error;
        EXPECT_EQ(kept->entries().size(), 300u);
    }
}

TEST_F(PrefsTest, StrayRollbackJournalIsMovedAsideAndTheProfileOpensUntouched) {
    make_profile(path_);
    // Another database's journal, left hot by a process that died inside a transaction.
    const std::string other = (dir_ / "other.db").string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(other.c_str(), &db);
        // With a cache of one page SQLite must spill changed pages into the database during the
        // transaction, and for that the journal has to be valid on disk first. 200 rows of 500
        // bytes are plenty to force it.
        sqlite3_exec(db, "PRAGMA cache_size = 1; CREATE TABLE t(x); BEGIN;", nullptr, nullptr, nullptr);
        for (int i = 0; i < 200; ++i)
            sqlite3_exec(db, "INSERT INTO t VALUES(randomblob(500))", nullptr, nullptr, nullptr);
        // Exits without commit or close, so the journal is left behind.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Copied before anything opens the other database again, since that would roll the transaction
    // back and remove its journal.
    fs::copy_file(other + "-journal", path_ + "-journal");
    const std::string db_bytes = read_file(path_), journal = read_file(path_ + "-journal");
    ASSERT_FALSE(journal.empty());
    host::the_log().clear();

    testing::internal::CaptureStderr();
    auto store = reopen();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(store);
    // Unlike with a foreign write-ahead log, the profile itself stays in place with all its
    // entries and just the journal is moved.
    EXPECT_EQ(store->entries().size(), 300u);
    EXPECT_FALSE(fs::exists(path_ + "-journal"));
    const auto moved = bad_files();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(moved[0].string().ends_with("-journal")) << moved[0];
    EXPECT_TRUE(read_file(moved[0]) == journal) << "the journal moved aside is not the original";
    const auto errors = log_lines(host::LogLevel::error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(mentions(errors[0], {path_ + "-journal", moved[0].string()})) << errors[0];
    store.reset();
    EXPECT_EQ(reopen()->entries().size(), 300u);
}

// SQLite opens these files without complaint and stumbles only on the damaged field: a free list that
// starts past the end of a file that looks empty, an unknown schema format, a write version it only
// reads, a schema record claiming an impossible length (which SQLite reports as running out of memory).
TEST_F(PrefsTest, DamagedDatabaseHeaderIsMovedAsideNotBuiltOn) {
    // Builds a damage that overwrites as many bytes as it is given, so the file keeps its length
    // and only the chosen field changes.
    auto put = [](std::size_t at, std::string bytes) {
        return [at, bytes](std::string& file) { file.replace(at, bytes.size(), bytes); };
    };
    // The offsets 18, 32 and 44 lie in SQLite's 100-byte file header, whose numbers are
    // big-endian: 00 00 19 00 names page 6400 in a file of a few pages. That string needs its
    // explicit length because it contains NULs.
    const struct {
        const char* name;
        const char* sql;
        std::function<void(std::string&)> damage;
    } damages[] = {
        {"free list past the end", "CREATE TABLE t(x); DROP TABLE t;", put(32, std::string("\0\0\x19\0", 4))},
        {"unknown schema format", "CREATE TABLE t(x); DROP TABLE t;", put(44, "yyyy")},
        {"write version SQLite only reads", "CREATE TABLE t(x); DROP TABLE t;", put(18, "\x0c")},
        {"schema record of an impossible length",
         "PRAGMA page_size = 512; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
         "value BLOB) WITHOUT ROWID;",
         [](std::string& file) {
             // The first cell of page 1, after its 100-byte file header and 8-byte page header.
             const auto cell = static_cast<std::size_t>(static_cast<unsigned char>(file[108]) << 8 |
                                                        static_cast<unsigned char>(file[109]));
             // A cell begins with its payload length as a variable-length integer, and nine 0xff
             // bytes are the longest form of one. The two bytes read above are the cell's offset
             // within the page, high byte first.
             file.replace(cell, 9, std::string(9, '\xff'));
         }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        // An empty directory for each case lets the checks demand exactly one moved file.
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, d.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        std::string bytes = read_file(path_);
        d.damage(bytes);
        write_file(path_, bytes);

        testing::internal::CaptureStderr();
        auto store = reopen();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(store);
        ASSERT_EQ(bad_files().size(), 1u);
        EXPECT_TRUE(read_file(bad_files()[0]) == bytes) << "the file moved aside is not the original";
        store->set_int("coins", 5);
        store.reset();
        EXPECT_EQ(reopen()->get_int("coins"), 5);
        EXPECT_EQ(bad_files().size(), 1u)
            << "the profile started after the move was refused at the next start";
    }
}

TEST_F(PrefsTest, ProfileHeaderOverASchemaOfItsOwnIsMovedAside) {
    // Needed just by the case that makes its own table; the others start from a real profile and
    // carry its header already.
    const char* header = "PRAGMA application_id = 1297045584; PRAGMA user_version = 1;";
    // The last table differs from a profile's by a comma after "type", which turns INTEGER into
    // the name of a fourth column.
    const struct {
        const char* name;
        std::string sql;  // run on a profile with entries, or on an empty file when it makes its own table
    } schemas[] = {
        {"a trigger that empties the table on every write",
         "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;"},
        {"an extra table", "CREATE TABLE more(x);"},
        {"the table laid out otherwise",
         std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type, INTEGER NOT NULL, value BLOB) "
                     "WITHOUT ROWID;") +
             header},
    };
    for (const auto& c : schemas) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        // The statement's own beginning decides: SQL that creates the table needs an empty file,
        // while the rest alters a filled profile.
        if (c.sql.rfind("CREATE TABLE prefs", 0) != 0) make_profile(path_);
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, c.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        const std::string bytes = read_file(path_);

        testing::internal::CaptureStderr();
        auto store = reopen();
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(store);
        ASSERT_EQ(bad_files().size(), 1u);
        EXPECT_TRUE(read_file(bad_files()[0]) == bytes) << "the file moved aside is not the original";
        // Had the trigger survived into the new profile, this entry would be wiped as it is
        // written.
        store->set_int("coins", 5);
        store.reset();
        EXPECT_EQ(reopen()->get_int("coins"), 5);
    }
}

TEST_F(PrefsTest, SetStringTellsTheCallerWhetherItStoredTheString) {
    auto store = reopen();
    // The limit is inclusive: 65536 bytes are stored and 65537 are refused.
    const std::string longest(Prefs::max_string_bytes, 'a'), too_long(Prefs::max_string_bytes + 1, 'b');
    EXPECT_TRUE(store->set_string("s", longest));
    EXPECT_TRUE(store->set_string("s", longest)) << "an unchanged value is still stored";
    store->set_int("i", 4);
    EXPECT_FALSE(store->set_string("s", too_long));
    EXPECT_FALSE(store->set_string("i", too_long));
    EXPECT_FALSE(store->set_string("new", too_long));
    EXPECT_EQ(store->get_string("s"), longest);
    EXPECT_EQ(store->get_int("i"), 4) << "a refused string leaves the key's type alone";
    EXPECT_FALSE(store->has_key("new"));
}

TEST_F(PrefsTest, StoredEntriesItCannotHoldAreSkippedWithAWarning) {
    // The temporary store is destroyed at the end of this statement, which flushes it before the
    // raw connection opens the file.
    reopen()->set_int("good", 1);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
    // Each row breaks one rule of the type codes, where 0 is an int, 1 the bits of a float and 2 a
    // string. 4294967296 is 2^32 and fits no 32-bit int, -1 is not an unsigned bit pattern, and
    // 65537 bytes are one over the limit.
    const char* rows[] = {
        "INSERT INTO prefs VALUES('blob as int', 0, x'01')",
        "INSERT INTO prefs VALUES('past 32 bits', 0, 4294967296)",
        "INSERT INTO prefs VALUES('negative float bits', 1, -1)",
        "INSERT INTO prefs VALUES('unknown code', 7, 1)",
        "INSERT INTO prefs VALUES('over the limit', 2, zeroblob(65537))",
        "INSERT INTO prefs VALUES(x'6b6579', 0, 1)",  // a key that is not text
    };
    for (const char* sql : rows)
        ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(raw);

    host::the_log().clear();
    auto store = reopen();
    ASSERT_EQ(store->entries().size(), 1u);
    EXPECT_EQ(store->get_int("good"), 1);
    // One warning per bad row, and the file as a whole is still accepted.
    EXPECT_EQ(log_lines(host::LogLevel::warning).size(), std::size(rows));
    EXPECT_TRUE(bad_files().empty());
}

// Runs `body` in a child process, which may change its user or mount file systems of its own, and
// returns what it gave back; nullopt when the child could not set itself up.
std::optional<std::string> in_child(const std::function<std::optional<std::string>()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        close(fds[0]);
        const std::optional<std::string> out = body();
        // The marker tells an empty answer ("+") from a failed setup ("-"), and a child that dies
        // early sends nothing at all; the last two both become nullopt.
        const std::string msg = out ? "+" + *out : "-";
        // A pipe may take fewer bytes than offered, so the rest is sent in further rounds.
        for (std::size_t done = 0; done < msg.size();) {
            const ssize_t n = write(fds[1], msg.data() + done, msg.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        // Skips the fixture's teardown, which would otherwise delete the parent's directory.
        _exit(0);
    }
    // Without this the read loop would wait for ever for an end of file.
    close(fds[1]);
    std::string got;
    char buf[4096];
    // Read to the end before waiting: a child with more to say than the pipe holds would block,
    // and waiting first would then hang both.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got.empty() || got[0] != '+') return std::nullopt;
    return got.substr(1);
}

// A mount namespace of the calling (child) process's own, so that mounts made in it vanish with it.
bool own_mounts() {
    // Works directly for a privileged caller. Otherwise a user namespace is made along with it, in
    // which the caller counts as root and may mount.
    if (unshare(CLONE_NEWNS) != 0) {
        // Read before entering the namespace, where the ids show as unmapped until the maps are
        // written.
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // The kernel accepts an unprivileged gid_map only after setgroups has been denied. For
        // user 1000 the uid line reads "0 1000 1": root inside is 1000 outside, for one id.
        write_file("/proc/self/setgroups", "deny");
        write_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        write_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    // Private all the way down, so that mounts made here do not spread back to the parent's
    // namespace.
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Root may write anywhere: the child becomes nobody.
bool unprivileged() {
    if (geteuid() != 0) return true;
    const gid_t nobody_g = 65534;
    // The user goes last, because giving it up first would take away the right to change the
    // groups.
    return setgroups(0, nullptr) == 0 && setresgid(nobody_g, nobody_g, nobody_g) == 0 &&
           setresuid(65534, 65534, 65534) == 0;
}

// "(opened)" contains none of the texts the caller looks for, so an unexpected success fails the
// check there.
std::string open_error(const std::string& path) {
    std::string error;
    auto store = Prefs::open(path, error);
    return store ? "(opened)" : error;
}

TEST_F(PrefsTest, UnwritableLocationIsReportedWithItsRealCause) {
    // mkdtemp makes the directory for its owner alone; a child that became nobody needs the
    // execute bits to reach the folders inside.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path ro = dir_ / "ro", locked = dir_ / "locked", open_dir = dir_ / "open";
    for (const auto& d : {ro, locked, open_dir}) fs::create_directory(d);
    fs::permissions(locked, fs::perms::all & ~fs::perms::owner_write & ~fs::perms::group_write &
                                ~fs::perms::others_write);
    // Writable for everybody, so that in this folder the file's own mode is the one thing in the
    // way.
    fs::permissions(open_dir, fs::perms::all);
    make_profile((open_dir / "theirs.db").string());
    fs::permissions(open_dir / "theirs.db",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const struct {
        const char* name;
        std::function<std::optional<std::string>()> run;
        std::string cause;
    } cases[] = {
        {"read-only file system",
         [&]() -> std::optional<std::string> {
             if (!own_mounts() || mount("tmpfs", ro.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
                 return std::nullopt;
             return open_error((ro / "profile.db").string());
         },
         "Read-only file system"},
        {"profile on a file system remounted read-only",
         [&]() -> std::optional<std::string> {
             // Mounted writable first, because the profile has to exist before the file system
             // turns read-only.
             if (!own_mounts() || mount("tmpfs", ro.c_str(), "tmpfs", 0, nullptr) != 0) return std::nullopt;
             make_profile((ro / "profile.db").string());
             if (mount("none", ro.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                 return std::nullopt;
             return open_error((ro / "profile.db").string());
         },
         "Read-only file system"},
        {"folder without write permission",
         [&]() -> std::optional<std::string> {
             if (!unprivileged()) return std::nullopt;
             return open_error((locked / "profile.db").string());
         },
         "Permission denied"},
        {"profile without write permission",
         [&]() -> std::optional<std::string> {
             if (!unprivileged()) return std::nullopt;
             return open_error((open_dir / "theirs.db").string());
         },
         "Permission denied"},
    };
    int ran = 0;
    for (const auto& c : cases) {
        const std::optional<std::string> error = in_child(c.run);
        // Many systems forbid mounts or namespaces to ordinary users; such a case is announced and
        // passed over, not failed.
        if (!error) {
            std::cerr << "skipped \"" << c.name << "\": the test cannot set it up here\n";
            continue;
        }
        ++ran;
        EXPECT_TRUE(mentions(*error, {"cannot open the profile", c.cause})) << c.name << ": " << *error;
        // A message about a missing file would send the user looking for the wrong cause.
        EXPECT_EQ(error->find("No such file"), std::string::npos) << c.name << ": " << *error;
    }
    if (ran == 0) GTEST_SKIP() << "no unwritable location could be set up";
}

TEST_F(PrefsTest, UnusableLocationGivesAClearError) {
    write_file(dir_ / "file.txt", "not a directory");
    // The parent of the first path is a plain file; for the second a folder would have to be
    // created beneath that file.
    std::vector<std::string> paths = {(dir_ / "file.txt" / "profile.db").string(),
                                      (dir_ / "file.txt" / "sub" / "profile.db").string()};
    if (geteuid() != 0) {  // root writes anywhere
        fs::create_directory(dir_ / "locked");
        fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        paths.push_back((dir_ / "locked" / "profile.db").string());
    }
    for (const auto& p : paths) {
        std::string error;
        testing::internal::CaptureStderr();
        auto store = Prefs::open(p, error);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store) << p;
        // The message must name the path and add more than 20 characters to it, a rough test that
        // a reason is given.
        EXPECT_NE(error.find(p), std::string::npos) << error;
        EXPECT_GT(error.size(), p.size() + 20) << "no reason given: " << error;
    }
    EXPECT_NE(read_file(dir_ / "file.txt"), "") << "the file in the way is left alone";
}

TEST_F(PrefsTest, CurrentStoreFallsBackToAnInMemoryOne) {
    // No store has been made current here, so this goes to the built-in one.
    host::prefs().set_int("x", 3);
    EXPECT_EQ(host::prefs().get_int("x"), 3);
    {
        auto store = reopen();
        host::set_current_prefs(store.get());
        EXPECT_EQ(&host::prefs(), store.get());
        // The two stores share nothing: the value above stays in the fallback and does not leak
        // into the file.
        EXPECT_FALSE(host::prefs().has_key("x"));
    }
    EXPECT_EQ(host::prefs().get_int("x"), 3) << "a destroyed current store is no longer handed out";
    // The fallback outlives this test, so its entry is removed again.
    host::prefs().delete_all();
}

TEST(PrefsDefaultPath, FollowsXdgDataHomeThenHome) {
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const char* old_home = std::getenv("HOME");
    // Copied at once, since setenv may invalidate what getenv returned.
    const std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";
    setenv("HOME", "/home/ann", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(Prefs::default_path(), "/data/moxie/profile.db");
    // An empty variable counts as not set, as the XDG rules ask.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(Prefs::default_path(), "/home/ann/.local/share/moxie/profile.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::default_path(), "/home/ann/.local/share/moxie/profile.db");
    if (old_xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    if (old_home) setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
