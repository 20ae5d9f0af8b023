/*
 * Measures what it costs to store changed settings, and how much the Prefs class adds to the
 * SQLite work underneath it. One benchmark times a setter on an in-memory store; the others time
 * writes of the same set of keys to a database in a temporary directory, through Prefs, through
 * hand-written SQLite calls, or both in turn. Both stores are filled with round 0 before timing
 * starts, so the measured rounds, from 1 on, update rows that already exist. Setup failures and
 * SQLite errors in the raw store abort the process.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "host/Prefs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKeys = 21;  // a busy frame's worth of changed keys

// Declare it before any store that opens a file in it: locals are destroyed in reverse order, so
// the database is closed before its directory is removed.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, which
        // then holds the real path.
        std::string tmpl = (fs::temp_directory_path() / "moxie-prefs-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path = tmpl;
    }
    ~TempDir() {
        // The error_code overload reports failure without a filesystem exception, which must not
        // leave a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const std::array<std::string, kKeys>& keys() {
    // Built once, on the first call; later calls just return the reference, so timed code does not
    // pay for building the names.
    static const auto k = [] {
        std::array<std::string, kKeys> a;
        for (int i = 0; i < kKeys; ++i) a[i] = "settings.key" + std::to_string(i);
        return a;
    }();
    return k;
}

// Thirds of ints, floats and short strings, changing every round.
void set_frame(host::Prefs& p, int round) {
    // With 21 keys each type gets seven. In round 4, key 0 becomes 4, key 1 becomes 4 * 0.25 + 1 =
    // 2.0 and key 2 becomes "name-6".
    for (int i = 0; i < kKeys; ++i) {
        switch (i % 3) {
            case 0:
                p.set_int(keys()[i], round + i);
                break;
            case 1:
                p.set_float(keys()[i], static_cast<float>(round) * 0.25f + static_cast<float>(i));
                break;
            case 2:
                p.set_string(keys()[i], "name-" + std::to_string(round + i));
                break;
        }
    }
}

std::unique_ptr<host::Prefs> open_prefs(const fs::path& file) {
    std::string error;
    auto p = host::Prefs::open(file.string(), error);
    if (!p) std::abort();
    set_frame(*p, 0);
    p->flush();
    return p;
}

// The same file layout, pragmas and prepared statements as the store, driven by hand.
class RawStore {
public:
    explicit RawStore(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            std::abort();
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = NORMAL");
        // There is no IF NOT EXISTS, so the file must be new; an existing table makes exec abort.
        exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB) WITHOUT "
            "ROWID");
        prepare("BEGIN", &begin_);
        prepare("COMMIT", &commit_);
        prepare(
            "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
            &upsert_);
        write(0);
    }
    ~RawStore() {
        // Statements go first, because sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (sqlite3_stmt* st : {begin_, commit_, upsert_}) sqlite3_finalize(st);
        sqlite3_close(db_);
    }

    // Writes one round as a single transaction, so the 21 upserts share one commit.
    void write(int round) {
        step(begin_);
        for (int i = 0; i < kKeys; ++i) {
            const std::string& key = keys()[i];
            sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 2, i % 3);
            // Declared outside the switch because SQLITE_STATIC makes no copy: the bytes must live
            // until the upsert has been stepped.
            std::string s;
            switch (i % 3) {
                case 0:
                    sqlite3_bind_int(upsert_, 3, round + i);
                    break;
                case 1:
                    sqlite3_bind_double(upsert_, 3,
                                        static_cast<float>(round) * 0.25f + static_cast<float>(i));
                    break;
                case 2:
                    s = "name-" + std::to_string(round + i);
                    sqlite3_bind_blob(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                    break;
            }
            step(upsert_);
        }
        step(commit_);
    }

private:
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
    void prepare(const char* sql, sqlite3_stmt** st) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) != SQLITE_OK)
            std::abort();
    }
    // For statements that return no rows. The reset is needed before the next bind, which SQLite
    // rejects on a statement still in progress; it leaves the bindings in place, so write binds
    // all three parameters each time.
    void step(sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE) std::abort();
        sqlite3_reset(st);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_PrefsSetInt(benchmark::State& state) {
    std::string error;
    auto p = host::Prefs::open(":memory:", error);
    int v = 0;
    for (auto _ : state) {
        // Cycles through the keys: v = 21 returns to key 0 with a new value.
        p->set_int(keys()[static_cast<std::size_t>(v % kKeys)], v);
        ++v;
    }
}
BENCHMARK(BM_PrefsSetInt);

// Flush only; the sets that make the keys dirty are outside the measured time.
void BM_PrefsFlush21Keys(benchmark::State& state) {
    TempDir dir;
    auto p = open_prefs(dir.path / "profile.db");
    int round = 1;
    for (auto _ : state) {
        set_frame(*p, round++);
        const auto t0 = Clock::now();
        p->flush();
        state.SetIterationTime(seconds_since(t0));
    }
}
BENCHMARK(BM_PrefsFlush21Keys)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The timed part includes building the strings and binding the values, which the flush benchmark
// leaves to set_frame, outside its timing.
void BM_RawSqlite21Upserts(benchmark::State& state) {
    TempDir dir;
    RawStore raw(dir.path / "raw.db");
    int round = 1;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        raw.write(round++);
        state.SetIterationTime(seconds_since(t0));
    }
}
BENCHMARK(BM_RawSqlite21Upserts)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Both in alternation on files side by side, so that drift in the machine affects them alike.
void BM_PrefsFlushVsRawRatio(benchmark::State& state) {
    TempDir dir;
    auto p = open_prefs(dir.path / "profile.db");
    RawStore raw(dir.path / "raw.db");
    double flush_s = 0, raw_s = 0;
    int round = 1;
    for (auto _ : state) {
        // Both stores get the same round, hence the same values.
        set_frame(*p, round);
        auto t0 = Clock::now();
        p->flush();
        flush_s += seconds_since(t0);
        t0 = Clock::now();
        raw.write(round);
        raw_s += seconds_since(t0);
        ++round;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["flush_us"] = flush_s / n * 1e6;
    state.counters["raw_us"] = raw_s / n * 1e6;
    // A ratio of the totals, not a mean of per-iteration ratios: 3 ms of flushing against 2 ms raw
    // gives 1.5.
    state.counters["ratio"] = raw_s > 0 ? flush_s / raw_s : 0;
}
// Without manual time, the reported time covers the whole loop body, set_frame included; the
// comparison is in the counters.
BENCHMARK(BM_PrefsFlushVsRawRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
