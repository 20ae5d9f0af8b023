#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

// The persisted key-value profile: 32-bit ints, 32-bit floats and strings under case-sensitive keys.
// The in-memory map is authoritative and reads never touch the disk; flush() writes the changes made
// since the previous flush to an SQLite file in one transaction. Main thread only.
class Prefs {
public:
    struct Entry {
        std::string key;
        enum class Type { Int, Float, String } type = Type::Int;
        int i = 0;
        float f = 0.0f;
        std::string s;
    };
    using Type = Entry::Type;

    static constexpr std::size_t max_string_bytes = 64 * 1024;

    // ":memory:" gives a store that lives only as long as the object. A file that is not a profile, alone
    // or with the write-ahead log beside it, is moved aside byte for byte with its journal files
    // (reported on stderr and in the host log) and a fresh profile starts; a rollback journal beside a
    // profile, never its own, is moved aside alone. Null is returned, with `error` naming the path and
    // the reason, only when no profile can be opened or created there.
    static std::unique_ptr<Prefs> open(const std::string& path, std::string& error);
    // $XDG_DATA_HOME/moxie/profile.db, else $HOME/.local/share/moxie/profile.db.
    static std::string default_path();

    ~Prefs();  // flushes
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view fallback = "") const;

    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    // A string over max_string_bytes is not stored: false, a host warning, and the store unchanged.
    bool set_string(std::string_view key, std::string_view value);

    bool has_key(std::string_view key) const;
    void delete_key(std::string_view key);
    void delete_all();
    void save() { flush(); }

    // Writes what changed since the last flush, in one transaction; does nothing when nothing did.
    // A failed write is reported and kept pending for the next flush.
    void flush();
    bool dirty() const { return wipe_ || !pending_.empty() || !deleted_.empty(); }
    std::int64_t flush_count() const { return flush_count_; }

    std::vector<Entry> entries() const;  // sorted by key
    const std::string& path() const { return path_; }

private:
    struct Slot {
        Type type = Type::Int;
        bool pending = false;  // listed in pending_
        int i = 0;
        float f = 0.0f;
        std::string s;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view k) const noexcept { return std::hash<std::string_view>{}(k); }
    };
    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;
    using Node = Map::value_type;
    enum class Opened { ok, bad_file, failed };

    friend Prefs& prefs();
    explicit Prefs(std::string path) : path_(std::move(path)) {}
    Opened connect(std::string& error, std::string& bad_reason);
    Opened load(std::string& error, std::string& bad_reason);
    bool prepare_statements(std::string& error);
    const Slot* find(std::string_view key, Type want) const;
    Node& node_for(std::string_view key, Type type, bool& same_type);
    void mark(Node& node);
    bool write_changes();
    void close();

    std::string path_;
    Map map_;
    std::vector<Node*> pending_;  // map nodes changed since the last flush; node addresses are stable
    std::unordered_set<std::string, KeyHash, std::equal_to<>> deleted_;
    bool wipe_ = false;  // delete_all() since the last flush
    bool write_failing_ = false;
    std::int64_t flush_count_ = 0;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_one_ = nullptr;
    sqlite3_stmt* delete_every_ = nullptr;
};

// The run's current store, for game code. With none set, a process-wide in-memory store is returned.
Prefs& prefs();
void set_current_prefs(Prefs* store);

}  // namespace host
