// Reads scene data: files to documents, documents to objects. The only source that includes the JSON
// library's full header.
#include "SceneLoader.h"

#include "json_pointer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>
#include <unordered_map>

#include "host/Event.h"
#include "host/SceneLibrary.h"
#include "host/World.h"
#include "host/log.h"
#include "host/suggest.h"

namespace fs = std::filesystem;
using njson = nlohmann::json;

namespace host {

namespace {
// Checked on the file's size before reading and on the text's length before parsing. It also keeps
// the element counts and string sizes of a parsed document well inside the 32 bits Node has for
// them.
constexpr std::uintmax_t max_file_bytes = 16u * 1024u * 1024u;
// Bounds the recursion of the functions that walk parsed values, such as to_json and build_object.
// The 64th container inside another is still read; one more is refused.
constexpr std::size_t max_depth = 64;
}  // namespace

namespace {
// The size is asked for first, so that a file over the limit is refused without being read. Binary
// mode keeps the bytes as they are, so the parser's offsets match the file. `out` is written only
// on success.
bool read_text(const std::string& path, std::string& out, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = path + ": cannot read: " + ec.message();
        return false;
    }
    if (size > max_file_bytes) {
        error = path + ": file is larger than 16 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Where the parser stopped, and why, in the words the messages use.
struct ParseFault {
    bool syntax = false;  // a syntax error, at `byte`; otherwise another refusal (a number too large)
    std::size_t byte = 0;
    std::string what;
};

// Turns the parser's byte offset into a line and a column, both starting at 1. The column counts
// bytes, so a character of several bytes moves it by more than one.
std::string parse_message(const std::string& file, std::string_view text, const ParseFault& f) {
    if (f.syntax) {
        std::size_t line = 1, col = 1;
        const std::size_t upto = std::min<std::size_t>(f.byte > 0 ? f.byte - 1 : 0, text.size());
        for (std::size_t i = 0; i < upto; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = f.what;
        // What stands before the first " - " is the library's own prefix and position, which would
        // repeat the position given here. A message without it is kept whole.
        const auto dash = what.find(" - ");
        if (dash != std::string::npos) what = what.substr(dash + 3);
        return file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": parse error: " + what;
    }
    std::string what = f.what;
    // The library's other exceptions start with an identifier in square brackets, which is
    // dropped.
    const auto bracket = what.find("] ");
    if (bracket != std::string::npos) what = what.substr(bracket + 2);
    return file + ": parse error: " + what;
}

}  // namespace

namespace detail {

// A parsed document: values in blocks owned by the document, so that it is made without a block per value
// and freed at once. Read the way the builder reads JSON: an object's keys in sorted order, each once (the
// last of a repeated key wins), numbers as the integer, unsigned or floating value they were written as.
struct Member;
// A small value that is cheap to copy: strings and children are only pointed to, normally in the
// arena of the Document. A copy is therefore valid only while that storage lives.
class Node {
public:
    enum class Type : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
    // Walks the Member entries of arrays and objects alike. An array's entries have no key, so
    // key() gives an empty string for them.
    class iterator {
    public:
        explicit iterator(const Member* m) : m_(m) {}
        const std::string& key() const;
        const Node& operator*() const;
        const Node* operator->() const { return &**this; }
        iterator& operator++();
        bool operator==(const iterator&) const = default;

    private:
        const Member* m_;
    };

    static Node boolean(bool b) {
        Node n(Type::Boolean);
        n.v_.b = b;
        return n;
    }
    static Node integer(std::int64_t i) {
        Node n(Type::Integer);
        n.v_.i = i;
        return n;
    }
    static Node unsigned_integer(std::uint64_t u) {
        Node n(Type::Unsigned);
        n.v_.u = u;
        return n;
    }
    static Node floating(double d) {
        Node n(Type::Float);
        n.v_.d = d;
        return n;
    }
    // Keeps the pointer without copying. The bytes have no terminating zero, so they must be read
    // through str(), which knows the size.
    static Node string(const char* s, std::uint32_t size) {
        Node n(Type::String);
        n.v_.s = s;
        n.count_ = size;
        return n;
    }
    // The members must outlive the node. Those of an object have to be sorted by key with each key
    // once, because find() uses binary search on larger objects.
    static Node container(Type t, const Member* m, std::uint32_t count) {
        Node n(t);
        n.v_.m = m;
        n.count_ = count;
        return n;
    }
    Node() = default;

    Type type() const { return type_; }
    bool is_null() const { return type_ == Type::Null; }
    bool is_boolean() const { return type_ == Type::Boolean; }
    bool is_number() const {
        return type_ == Type::Integer || type_ == Type::Unsigned || type_ == Type::Float;
    }
    bool is_number_integer() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
    bool is_number_unsigned() const { return type_ == Type::Unsigned; }
    bool is_number_float() const { return type_ == Type::Float; }
    bool is_string() const { return type_ == Type::String; }
    bool is_array() const { return type_ == Type::Array; }
    bool is_object() const { return type_ == Type::Object; }
    const char* type_name() const {
        switch (type_) {
            case Type::Null:
                return "null";
            case Type::Boolean:
                return "boolean";
            case Type::String:
                return "string";
            case Type::Array:
                return "array";
            case Type::Object:
                return "object";
            default:
                return "number";
        }
    }
    // Elements of an array, members of an object; 0 for null, 1 for any other value.
    std::size_t size() const { return is_array() || is_object() ? count_ : is_null() ? 0 : 1; }
    // True for null and for an empty array or object, but false for an empty string, whose size()
    // is 1.
    bool empty() const { return size() == 0; }
    std::string_view str() const { return is_string() ? std::string_view(v_.s, count_) : std::string_view{}; }
    bool operator==(const char* s) const { return is_string() && str() == s; }

    // Over an object's members or an array's elements; empty for anything else.
    iterator begin() const { return iterator(is_array() || is_object() ? v_.m : nullptr); }
    iterator end() const;
    iterator find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != end(); }
    // A missing element or member reads as null.
    const Node& operator[](std::size_t i) const;
    const Node& operator[](std::string_view key) const {
        auto it = find(key);
        return it == end() ? null_node() : *it;
    }

    // A wrong type is not an error: a number read as a string is empty, a string read as an int is
    // 0 and a number read as a bool is false. Ranges are not checked, so callers test the type and
    // the range themselves.
    template <typename T>
    T get() const {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(str());
        } else if constexpr (std::is_same_v<T, bool>) {
            return is_boolean() && v_.b;
        } else {
            switch (type_) {
                case Type::Integer:
                    return static_cast<T>(v_.i);
                case Type::Unsigned:
                    return static_cast<T>(v_.u);
                case Type::Float:
                    return static_cast<T>(v_.d);
                case Type::Boolean:
                    return static_cast<T>(v_.b);
                default:
                    return T{};
            }
        }
    }
    // The value as the JSON library holds it: for dumps, which must read exactly as before.
    njson to_json() const;
    std::string dump() const { return to_json().dump(); }

    // One shared null, given by reference when a lookup misses, so that lookups can be chained
    // without testing each step.
    static const Node& null_node() {
        static const Node n;
        return n;
    }

private:
    explicit Node(Type t) : type_(t) {}
    Type type_ = Type::Null;
    std::uint32_t count_ = 0;  // elements, members, or a string's bytes
    // Only the member that goes with type_ may be read. The factory functions above set the two
    // together, and arrays and objects share `m`.
    union {
        bool b;
        std::int64_t i;
        std::uint64_t u;
        double d;
        const char* s;
        const Member* m;
    } v_{};
};

// The key is a pointer to the document's one copy of that spelling, not a string, so a Member
// needs no destructor and can be made in an Arena.
struct Member {
    const std::string* key;  // null for an array's elements
    Node value;
};

inline const std::string& Node::iterator::key() const {
    static const std::string none;
    return m_->key ? *m_->key : none;
}
inline const Node& Node::iterator::operator*() const {
    return m_->value;
}
inline Node::iterator& Node::iterator::operator++() {
    ++m_;
    return *this;
}
inline Node::iterator Node::end() const {
    return iterator(is_array() || is_object() ? v_.m + count_ : nullptr);
}

// Up to 8 members are compared one by one; above that a binary search relies on the sorted order
// the reader left. A value that is not an object gives end(), so callers may ask without testing
// the type.
Node::iterator Node::find(std::string_view key) const {
    if (!is_object()) return end();
    const Member* first = v_.m;
    const Member* last = v_.m + count_;
    if (count_ > 8) {
        first = std::lower_bound(first, last, key,
                                 [](const Member& m, std::string_view k) { return *m.key < k; });
        return first != last && *first->key == key ? iterator(first) : end();
    }
    for (; first != last; ++first)
        if (*first->key == key) return iterator(first);
    return end();
}

// Takes an object's members by position too, in key order.
const Node& Node::operator[](std::size_t i) const {
    return (is_array() || is_object()) && i < count_ ? v_.m[i].value : null_node();
}

// Recurses once for each level of nesting, which the reader has already limited to max_depth.
njson Node::to_json() const {
    switch (type_) {
        case Type::Null:
            return nullptr;
        case Type::Boolean:
            return v_.b;
        case Type::Integer:
            return v_.i;
        case Type::Unsigned:
            return v_.u;
        case Type::Float:
            return v_.d;
        case Type::String:
            return std::string(str());
        case Type::Array: {
            njson a = njson::array();
            for (const Node& e : *this) a.push_back(e.to_json());
            return a;
        }
        case Type::Object: {
            njson o = njson::object();
            for (auto it = begin(); it != end(); ++it) o[it.key()] = it->to_json();
            return o;
        }
    }
    return nullptr;
}

// Blocks the document's values and strings are made in; nothing in them needs destroying. Blocks start
// small, as most documents are (a template), and double.
class Arena {
public:
    // The storage is not initialised, so the caller must write each value. For n = 0 the result
    // may be null. No destructor is ever run here, hence the check on the type.
    template <typename T>
    T* make(std::size_t n) {
        static_assert(std::is_trivially_destructible_v<T>);
        return static_cast<T*>(bytes(n * sizeof(T), alignof(T)));
    }
    // An empty view may carry a null pointer, which memcpy must not be given even for a size of 0.
    // The copy has no terminating zero.
    const char* copy(std::string_view s) {
        char* p = make<char>(s.size());
        if (!s.empty()) std::memcpy(p, s.data(), s.size());
        return p;
    }

private:
    // Moves a cursor through the current block: it is first padded up to `align`, then passes the
    // n bytes. From address 13 with an alignment of 8 the pad is 3, so the value starts at 16.
    void* bytes(std::size_t n, std::size_t align) {
        std::size_t pad = (align - reinterpret_cast<std::uintptr_t>(cur_) % align) % align;
        if (n + pad > left_) {
            // Block sizes run 4096, 8192 and so on up to 1 MiB. A request that is larger gets a
            // block of its own size with room for padding. What was left of the old block stays
            // unused.
            const std::size_t size = std::max(next_, n + align);
            next_ = std::min<std::size_t>(next_ * 2, 1 << 20);
            blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
            cur_ = blocks_.back().get();
            left_ = size;
            // Worked out again, because the new block starts at another address.
            pad = (align - reinterpret_cast<std::uintptr_t>(cur_) % align) % align;
        }
        void* p = cur_ + pad;
        cur_ += pad + n;
        left_ -= pad + n;
        return p;
    }
    std::size_t next_ = 4096;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* cur_ = nullptr;
    std::size_t left_ = 0;
};

// Owns all that its nodes point to: values and string bytes in the arena, key spellings in `keys`.
// Nodes and views taken from it end with it.
struct Document {
    Node doc;
    Arena arena;
    // Keys, each spelling once: a document repeats few keys many times.
    std::deque<std::string> keys;
    // Holds views of and pointers to the strings in `keys`, which works because a deque leaves its
    // elements in place when it grows at the end.
    std::unordered_map<std::string_view, const std::string*> key_index;

    const std::string* key(const std::string& k) {
        auto it = key_index.find(k);
        if (it != key_index.end()) return it->second;
        const std::string* stored = &keys.emplace_back(k);
        // The view must be of the stored string, not of k, which belongs to the caller.
        key_index.emplace(*stored, stored);
        return stored;
    }
};

namespace {

// The parser's events straight into the document's values.
class DocumentReader {
public:
    explicit DocumentReader(Document& d) : d_(d) {}
    ParseFault fault;
    // Needed because a refusal in open() stops the parser without a call to parse_error, which
    // leaves `fault` empty.
    bool too_deep = false;  // stopped at the nesting limit

    bool null() { return put(Node{}); }
    bool boolean(bool b) { return put(Node::boolean(b)); }
    bool number_integer(std::int64_t i) { return put(Node::integer(i)); }
    bool number_unsigned(std::uint64_t u) { return put(Node::unsigned_integer(u)); }
    bool number_float(double f, const std::string&) { return put(Node::floating(f)); }
    // The string is the parser's and may change once this returns, so its bytes are copied into
    // the arena.
    bool string(std::string& s) {
        return put(Node::string(d_.arena.copy(s), static_cast<std::uint32_t>(s.size())));
    }
    bool binary(njson::binary_t&) { return false; }  // not in JSON text
    bool start_object(std::size_t) { return open(); }
    bool start_array(std::size_t) { return open(); }
    // Remembered until the value that follows is stored. If that value is a container, open() puts
    // the key aside and close() brings it back.
    bool key(std::string& k) {
        key_ = d_.key(k);
        return true;
    }
    bool end_object() { return close(Node::Type::Object); }
    bool end_array() { return close(Node::Type::Array); }
    template <typename Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        fault.syntax = std::is_same_v<Exception, njson::parse_error>;
        // Of the exceptions that can arrive here only a parse_error has an offset; for the others
        // byte stays 0 and the message has no line.
        if constexpr (std::is_same_v<Exception, njson::parse_error>) fault.byte = e.byte;
        fault.what = e.what();
        return false;
    }

private:
    struct Open {
        std::size_t first;       // its members' start in pending_
        const std::string* key;  // its own key in the object that holds it
    };
    bool put(Node n) {
        // With no container open, the value is the whole document. Otherwise it joins the members
        // of the innermost open one.
        if (open_.empty())
            d_.doc = n;
        else
            pending_.push_back(Member{key_, n});
        return true;
    }
    bool open() {
        if (open_.size() >= max_depth) {
            too_deep = true;
            return false;
        }
        // The container's own key is kept with its start. key_ is then cleared, so that an array's
        // elements are stored without a key.
        open_.push_back(Open{pending_.size(), key_});
        key_ = nullptr;
        return true;
    }
    // Takes the container's members off the end of pending_, puts an object's in order, copies
    // them side by side into the arena and hands the finished container to put() as one value of
    // the container around it.
    bool close(Node::Type t) {
        const Open o = open_.back();
        open_.pop_back();
        Member* first = pending_.data() + o.first;
        Member* last = pending_.data() + pending_.size();
        if (t == Node::Type::Object) {
            // Both sorts below are stable, and must be: equal keys have to stay in the order they
            // were written for the step after them to keep the last.
            auto by_key = [](const Member& a, const Member& b) { return *a.key < *b.key; };
            if (last - first > 16) {
                std::stable_sort(first, last, by_key);
            } else if (last - first > 1) {  // (an empty object may have no members' storage at all yet)
                for (Member* i = first + 1; i < last; ++i)  // insertion sort: stable, and most are short
                    for (Member* j = i; j > first && by_key(*j, *(j - 1)); --j) std::swap(*j, *(j - 1));
            }
            // A repeated key: the last one written stays.
            Member* out = first;
            for (Member* i = first; i < last; ++i) {
                // From a = 1, b = 2, a = 3 the sorted run is a = 1, a = 3, b = 2. The first is
                // skipped because the next has the same key, which leaves a = 3 and b = 2.
                if (i + 1 < last && *i->key == *(i + 1)->key) continue;
                *out++ = *i;
            }
            last = out;
        }
        const auto n = static_cast<std::size_t>(last - first);
        Member* stored = d_.arena.make<Member>(n);
        std::copy(first, last, stored);
        // Both lines must come before put(): it appends after the outer container's members, which
        // now end here, and files this container under key_.
        pending_.resize(o.first);
        key_ = o.key;
        return put(Node::container(t, stored, static_cast<std::uint32_t>(n)));
    }

    Document& d_;
    std::vector<Member> pending_;  // the members of every container still open, innermost last
    std::vector<Open> open_;
    const std::string* key_ = nullptr;
};

// On failure `out` may be partly filled, so the caller has to drop it. The length is tested here
// as well, because a text given by code does not pass through read_text.
bool parse_json(const std::string& file, std::string_view text, Document& out, std::string& error) {
    if (text.size() > max_file_bytes) {
        error = file + ": file is larger than 16 MiB";
        return false;
    }
    // The nesting limit is kept as the values are read, before the builder walks them.
    DocumentReader reader(out);
    // The last two arguments make the parser refuse anything after the document's value and skip
    // comments.
    if (njson::sax_parse(text.begin(), text.end(), &reader, njson::input_format_t::json, true, true))
        return true;
    if (reader.too_deep)
        error = file + ": nesting deeper than " + std::to_string(max_depth) + " levels";
    else
        error = parse_message(file, text, reader.fault);
    return false;
}

}  // namespace

using json = Node;

// Builds objects from scene data without running any hook. References and bindings are resolved once
// every object exists; on any fault the caller discards everything built.
class SceneBuilder {
public:
    // One builder handles one document. `file` begins each message; `is_template` marks the
    // objects made and makes the template's root the start of "/" paths and the limit of "..".
    SceneBuilder(World& w, SceneLibrary& lib, std::string file, bool is_template)
        : w_(w), lib_(lib), file_(std::move(file)), template_(is_template) {}

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // The trees made so far. The builder has no destructor that frees them, so either the caller
    // takes them over or discard() has to be called.
    std::vector<Object*> roots;
    std::string scene_name;
    std::vector<Object*> keep;  // roots marked keepAcrossLoads

    // Collects faults instead of stopping at the first, so one pass reports as much as it can. On
    // false the objects made are still in `roots`, for the caller to discard.
    bool build_scene(const json& doc) {
        if (!doc.is_object()) return fail("", "", "a scene is a JSON object with \"name\" and \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() == "generated_by") {
                if (!it->is_string())
                    error("/generated_by", "", "\"generated_by\" names the script that wrote the file");
            } else if (it.key() == "map") {
                // The runner's map of the scene: read by the runner, only its shape is checked here.
                if (!it->is_object()) error("/map", "", "\"map\" must be an object");
            } else if (it.key() != "name" && it.key() != "objects" && it.key() != "assets" &&
                       it.key() != "templates") {
                error(
                    "/" + detail::json_pointer_escape(it.key()), "",
                    "unknown key \"" + it.key() + "\"" +
                        suggest(it.key(), {"name", "objects", "assets", "templates", "map", "generated_by"}));
            }
        }
        auto n = doc.find("name");
        if (n == doc.end() || !n->is_string() || n->str().empty())
            error("/name", "", "a scene needs a \"name\" string");
        else
            scene_name = n->get<std::string>();
        // Both are read before the objects, because asset and template names are looked up at the
        // moment a field is read. Object paths can wait for resolve().
        if (auto a = doc.find("assets"); a != doc.end()) read_assets(*a, "/assets");
        if (auto t = doc.find("templates"); t != doc.end()) read_templates(*t);
        auto objs = doc.find("objects");
        if (objs != doc.end()) {
            if (!objs->is_array()) {
                error("/objects", "", "\"objects\" must be an array");
            } else {
                for (std::size_t i = 0; i < objs->size(); ++i) {
                    Object* o = build_object((*objs)[i], "/objects/" + std::to_string(i), nullptr, nullptr);
                    // A refused entry adds no root, but the entries after it are still built so
                    // that their faults are reported too.
                    if (o) roots.push_back(o);
                }
            }
        }
        resolve();
        // An empty `errors` is not enough for success: failed_ stands for a refusal whose message
        // was given elsewhere.
        return errors.empty() && !failed_;
    }

    // `ptr` is where the template sits in a scene document, and is empty for a file of its own.
    // The root goes into `roots` even when the result is null, so that discard() can free it.
    Object* build_template(const json& doc, const std::string& ptr = "") {
        Object* o = build_object(doc, ptr, nullptr, nullptr);
        if (o) roots.push_back(o);
        resolve();
        return errors.empty() && !failed_ ? o : nullptr;
    }

    // A scene's own templates, by name: each joins the run's templates (ahead of a bundled one of that
    // name) before the scene's objects are built, and is built aside here so that its faults are the
    // scene's. All are named first, so that they may copy one another.
    void read_templates(const json& t) {
        if (!t.is_object())
            return void(error("/templates", "", "\"templates\" must be an object of named templates"));
        // Entries without a name or that are not objects are passed over here; the second loop
        // reports them.
        for (auto it = t.begin(); it != t.end(); ++it)
            if (it->is_object() && !it.key().empty())
                lib_.add_template_source(it.key(), it->dump(), file_,
                                         "/templates/" + detail::json_pointer_escape(it.key()));
        for (auto it = t.begin(); it != t.end(); ++it) {
            const std::string p = "/templates/" + detail::json_pointer_escape(it.key());
            if (it.key().empty()) {
                error(p, "", "a template needs a name");
                continue;
            }
            if (!it->is_object()) {
                error(p, "", "an object is a JSON object with a \"name\"");
                continue;
            }
            // Built for the run as the scene's objects would build it: its faults are reported once.
            const std::size_t before = errors.size();
            std::string why;
            // If the error count grew, the template's own faults are in the list already and say
            // enough. Only a refusal that added none is explained here from `why`.
            if (!lib_.use_template(it.key(), errors, warnings, why) && errors.size() == before) {
                if (why.empty())
                    failed_ = true;
                else
                    error(p, "", why);
            }
        }
    }

    // Serves assets.json, where the whole document is the section and `ptr` is empty, as well as a
    // scene's "assets". Each fault is recorded and the reading goes on.
    void read_assets(const json& a, const std::string& ptr) {
        if (!a.is_object()) return void(error(ptr, "", "\"assets\" must be an object"));
        for (auto it = a.begin(); it != a.end(); ++it) {
            const std::string p = ptr + "/" + detail::json_pointer_escape(it.key());
            if (!it->is_object()) {
                error(p, "", "must be an object of named assets");
                continue;
            }
            // The runner's map legend (assets.json): read by the runner.
            if (it.key() == "map") continue;
            for (auto e = it->begin(); e != it->end(); ++e) {
                const std::string ep = p + "/" + detail::json_pointer_escape(e.key());
                const json& v = *e;
                if (!v.is_object()) {
                    error(ep, "", "an asset is an object of its properties");
                    continue;
                }
                if (it.key() == "clips") {
                    float len = 0.0f;
                    if (auto l = v.find("length"); l != v.end()) {
                        // Written as a negated >= so that a NaN would fail the test too, which a
                        // plain < 0 would let through.
                        if (!l->is_number() || !(l->get<double>() >= 0.0) || l->get<double>() > 1e7)
                            error(ep + "/length", "", "a clip length is a number of seconds, 0 or more");
                        else
                            len = l->get<float>();
                    }
                    for (auto k = v.begin(); k != v.end(); ++k)
                        if (k.key() != "length")
                            error(ep + "/" + detail::json_pointer_escape(k.key()), "",
                                  "unknown key \"" + k.key() + "\"");
                    // Added even when its length was refused, then with length 0, so that the
                    // fields naming the clip do not each report it as missing. A material with a
                    // bad colour is added in white for the same effect.
                    lib_.add_asset(Clip{e.key(), len});
                } else if (it.key() == "pictures") {
                    if (!v.empty()) error(ep, "", "a picture takes no properties");
                    lib_.add_asset(Picture{e.key()});
                } else if (it.key() == "materials") {
                    Color c = Color::white();
                    if (auto col = v.find("color"); col != v.end()) {
                        if (!parse_color(*col, c))
                            error(ep + "/color", "", "a colour is \"#RRGGBB[AA]\" or [r, g, b, a]");
                    }
                    lib_.add_asset(Material{e.key(), c});
                } else {
                    error(p, "",
                          "unknown asset kind \"" + it.key() + "\"" +
                              suggest(it.key(), {"clips", "pictures", "materials", "map"}));
                    // Leaves the inner loop, so that an unknown kind is reported once and not for
                    // each asset in it.
                    break;
                }
            }
        }
    }

    // Used after a fault and at the end of a check. Children are freed with their parents, so the
    // roots are all it needs.
    void discard() {
        for (Object* r : roots) free_tree(r);
        roots.clear();
    }

private:
    // The path is read where the document holds it; the pointer and the object's name, needed only for a
    // message, are kept in one buffer for all the references.
    struct PendingRef {
        // An address inside a component, used only in resolve(), so what it points to must not
        // move before then. read_list keeps to this by giving the list its final length before it
        // reads an element.
        void* field;
        const TypeDesc* type;
        // A view of the document's own text, so the Document has to live until resolve() has run.
        std::string_view path;
        Object* holder;
        Object* scope;  // the template root for paths inside a template, or null in a scene
        std::uint32_t ptr_at, ptr_size, what_at, what_size;
    };
    // The pointers and names of all the pending references, end to end. They are kept as offsets
    // and not as views, because the buffer may move when it grows.
    std::string ref_text_;
    std::string ref_part(std::uint32_t at, std::uint32_t size) const { return ref_text_.substr(at, size); }
    struct PendingBinding {
        Binding* out;
        // Only the small node is copied. Its members stay in the document, or in made_ for a call
        // gathered from a record.
        json call;  // the binding as written
        Object* holder;
        Object* scope;
        std::string ptr;
        std::string what;
    };

    World& w_;
    SceneLibrary& lib_;
    std::string file_;
    bool template_;
    std::vector<PendingRef> refs_;
    std::vector<PendingBinding> bindings_;
    // The nodes in bindings_ point at these members, so they have to live until resolve() is done.
    std::deque<std::vector<Member>> made_;  // the members of bindings gathered from a record's keys
    // Refused without a message of its own: the load passed its object cap, which was reported once.
    bool failed_ = false;

    bool fail(const std::string& ptr, const std::string& what, const std::string& msg) {
        error(ptr, what, msg);
        return false;
    }
    // A message reads file, pointer, the name in brackets if there is one, then the text. An empty
    // pointer means the whole document and is shown as "/".
    void error(const std::string& ptr, const std::string& what, const std::string& msg) {
        errors.push_back(file_ + ": " + (ptr.empty() ? "/" : ptr) + (what.empty() ? "" : " (" + what + ")") +
                         ": " + msg);
    }
    void warning(const std::string& ptr, const std::string& what, const std::string& msg) {
        warnings.push_back(file_ + ": " + (ptr.empty() ? "/" : ptr) +
                           (what.empty() ? "" : " (" + what + ")") + ": " + msg);
    }

    // Counts the objects about to be made against the load's cap.
    bool make(std::size_t n, const std::string& ptr, const std::string& placed) {
        std::string why;
        if (lib_.make_objects(n, placed, why)) return true;
        // The library explains only the first refusal of a load. After that the build fails
        // without a message, so that one cause is not reported for each object.
        if (why.empty())
            failed_ = true;
        else
            error(ptr, "", why);
        return false;
    }

    // Faults inside the template go straight into this builder's lists. The reason why there is no
    // root is reported at the place that named the template.
    Object* use_template(const std::string& name, const std::string& ptr, const std::string& what) {
        std::string why;
        Object* t = lib_.use_template(name, errors, warnings, why);
        if (!t) {
            if (why.empty())
                failed_ = true;
            else
                error(ptr, what, why);
        }
        return t;
    }

    // The objects a copy of the tree makes (the copier skips children being removed).
    static std::size_t tree_size(const Object& root) {
        std::size_t n = 0;
        std::vector<const Object*> stack{&root};
        while (!stack.empty()) {
            const Object* o = stack.back();
            stack.pop_back();
            ++n;
            for (const Object* c : o->children_)
                if (!c->pending_) stack.push_back(c);
        }
        return n;
    }

    // The children go before their parent, and the list is emptied so that the parent holds no
    // pointers to freed objects when it is freed itself.
    void free_tree(Object* o) {
        for (Object* c : o->children_) free_tree(c);
        o->children_.clear();
        w_.free_object(o);
    }

    // Gives no message of its own, because the callers word it for their field. Three numbers get
    // an alpha of 1. When an array is refused, c is left as it was.
    static bool parse_color(const json& v, Color& c) {
        if (v.is_string()) return color_from_hex(v.get<std::string>(), c);
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            float f[4] = {0, 0, 0, 1};
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) return false;
                f[i] = v[i].get<float>();
            }
            c = Color{f[0], f[1], f[2], f[3]};
            return true;
        }
        return false;
    }
    // Takes an array of exactly n numbers or an object with one-letter keys. A key that is missing
    // leaves out[i] alone, so callers fill in defaults first: a scale of {"y": 2} gives 1, 2, 1.
    // On false `out` may be half written, and callers then ignore it.
    static bool parse_floats(const json& v, float* out, std::size_t n, const char* names) {
        if (v.is_array()) {
            if (v.size() != n) return false;
            for (std::size_t i = 0; i < n; ++i) {
                if (!v[i].is_number()) return false;
                const double d = v[i].get<double>();
                // The bound lies a little under the largest float, about 3.4e38, so the cast below
                // cannot leave the range.
                if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
                out[i] = static_cast<float>(d);
            }
            return true;
        }
        if (v.is_object()) {
            for (std::size_t i = 0; i < n; ++i) {
                auto it = v.find(std::string(1, names[i]));
                if (it == v.end()) continue;
                if (!it->is_number()) return false;
                const double d = it->get<double>();
                if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
                out[i] = static_cast<float>(d);
            }
            return v.size() <= n;
        }
        return false;
    }

    // Makes one object with its components and, by recursion, its children. Null means that no
    // object could be made. For any other fault the object is still returned, so that the rest of
    // its keys are checked in the same pass.
    Object* build_object(const json& j, const std::string& ptr, Object* parent, Object* scope) {
        if (!j.is_object()) {
            error(ptr, "", "an object is a JSON object with a \"name\"");
            return nullptr;
        }
        static const std::vector<std::string> keys = {
            "name",      "tag",   "layer",    "shown",      "position",        "rotation",
            "rotationQ", "scale", "children", "components", "keepAcrossLoads", "template"};
        std::string name;
        auto n = j.find("name");
        // An entry that places a template may leave out its name; the copy then keeps the one the
        // template has.
        const bool inline_template = j.contains("template");
        if (n != j.end() && n->is_string()) {
            name = n->get<std::string>();
        } else if (!inline_template) {
            error(ptr + "/name", "", "an object needs a \"name\" string");
            name = "?";
        }
        Object* o = nullptr;
        if (inline_template) {
            // A copy of a template built in place: its paths are relative to its own root.
            const json& t = j["template"];
            if (!t.is_string()) {
                error(ptr + "/template", "", "\"template\" takes a template name");
                return nullptr;
            }
            o = build_inline_template(t.get<std::string>(), ptr, parent);
            if (!o) return nullptr;
            if (!name.empty()) o->name_ = name;
        } else {
            // Asked before the object exists, so that an entry over the cap makes nothing.
            if (!make(1, ptr, "")) return nullptr;
            o = w_.new_object(name, false);
            if (parent) {
                o->parent_ = parent;
                parent->children_.push_back(o);
            }
            o->template_ = template_;
        }
        // Taken only now, because the path in the messages below depends on the object's name and
        // place.
        const std::string what = path_of(o);
        std::string p;  // the key's pointer, one buffer for all keys
        // Keys come in sorted order, not as written. Children and components are therefore built
        // before the layer and the position are set, and "rotationQ" comes after "rotation" and
        // wins if both are given.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const std::string_view k = key;  // compared with many names: by length first
            const json& v = *it;
            // Both were dealt with above, before there was an object.
            if (k == "name" || k == "template") continue;
            p.assign(ptr).push_back('/');
            detail::append_json_pointer_step(p, k);
            if (k == "generated_by" && template_ && ptr.empty()) {
                // The root of a template file may name the script that wrote it.
                if (!v.is_string()) error(p, what, "\"generated_by\" names the script that wrote the file");
                continue;
            }
            if (k == "tag") {
                if (v.is_string())
                    o->tag_ = v.get<std::string>();
                else
                    error(p, what, "\"tag\" must be a string");
            } else if (k == "layer") {
                if (!v.is_number_integer()) {
                    error(p, what, "\"layer\" must be an integer 0..31");
                } else {
                    // A whole number out of range only warns and is clamped, so 40 becomes 31 and
                    // -2 becomes 0. A fraction or another type is an error.
                    const auto l = v.get<long long>();
                    if (l < 0 || l > 31) {
                        warning(p, what, "layer " + std::to_string(l) + " clamped to 0..31");
                        o->layer_ = l < 0 ? 0 : 31;
                    } else {
                        o->layer_ = static_cast<int>(l);
                    }
                }
            } else if (k == "shown") {
                if (v.is_boolean())
                    o->shown_self_ = v.get<bool>();
                else
                    error(p, what, "\"shown\" must be true or false");
            } else if (k == "keepAcrossLoads") {
                if (!v.is_boolean())
                    error(p, what, "\"keepAcrossLoads\" must be true or false");
                else if (v.get<bool>())
                    keep.push_back(o);
            } else if (k == "position" || k == "scale") {
                float f[3] = {0, 0, 0};
                if (k == "scale") f[0] = f[1] = f[2] = 1;
                if (!parse_floats(v, f, 3, "xyz")) {
                    error(p, what, "\"" + key + "\" is [x, y, z] of finite numbers");
                } else if (k == "position") {
                    o->transform_.set_local_position({f[0], f[1], f[2]});
                } else {
                    o->transform_.set_local_scale({f[0], f[1], f[2]});
                }
            } else if (k == "rotation") {
                float f[3] = {0, 0, 0};
                if (!parse_floats(v, f, 3, "xyz"))
                    error(p, what, "\"rotation\" is Euler degrees [x, y, z]");
                else
                    o->transform_.set_local_rotation(euler(Vec3{f[0], f[1], f[2]}));
            } else if (k == "rotationQ") {
                float f[4] = {0, 0, 0, 1};
                // Four zeros have no length and so describe no rotation. They are refused here
                // before they reach the transform.
                if (!parse_floats(v, f, 4, "xyzw") || (f[0] == 0 && f[1] == 0 && f[2] == 0 && f[3] == 0))
                    error(p, what, "\"rotationQ\" is a non-zero quaternion [x, y, z, w]");
                else
                    o->transform_.set_local_rotation(Quat{f[0], f[1], f[2], f[3]});
            } else if (k == "components") {
                if (!v.is_array()) {
                    error(p, what, "\"components\" must be an array");
                    continue;
                }
                for (std::size_t i = 0; i < v.size(); ++i)
                    build_component(v[i], p + "/" + std::to_string(i), *o, what, scope);
            } else if (k == "children") {
                if (!v.is_array()) {
                    error(p, what, "\"children\" must be an array");
                    continue;
                }
                // Each level of children takes two levels of JSON, an array and an object in it,
                // so max_depth bounds this recursion too.
                for (std::size_t i = 0; i < v.size(); ++i)
                    build_object(v[i], p + "/" + std::to_string(i), o, scope);
            } else {
                error(p, what, "unknown key \"" + key + "\"" + suggest(key, keys));
            }
        }
        return o;
    }

    Object* build_inline_template(const std::string& name, const std::string& ptr, Object* parent) {
        Object* src = use_template(name, ptr + "/template", "");
        // The built tree is counted and charged to the cap before it is copied, so a refusal
        // leaves no partial copy behind. `name` goes along for the template chain in the message.
        if (!src || !make(tree_size(*src), ptr + "/template", name)) return nullptr;
        // A copy of the template's built tree, made without running anything.
        return w_.copy_tree(*src, parent, template_);
    }

    static std::string path_of(const Object* o) { return o->path(); }

    static std::string run_time_refusal(const FieldInfo& f) {
        std::string msg = "\"" + f.key + "\" is run-time state, set by the game, not by scene data";
        if (!f.instead.empty()) msg += "; scene data gives \"" + f.instead + "\"";
        return msg;
    }

    // `what` names the object in messages (its path).
    void build_component(const json& j, const std::string& ptr, Object& o, const std::string& what,
                         Object* scope) {
        if (!j.is_object()) return error(ptr, what, "a component is a JSON object with a \"type\"");
        auto t = j.find("type");
        if (t == j.end() || !t->is_string())
            return error(ptr + "/type", what, "a component needs a \"type\" string");
        const std::string type = t->get<std::string>();
        const ClassInfo* cls = Registry::get().find(type);
        // The object class can be found in the registry, since a binding may name it, but it is
        // not a component and cannot be added as one.
        if (!cls || cls == &Registry::get().object_class()) {
            std::vector<std::string> names;
            for (const ClassInfo* c : Registry::get().classes()) names.push_back(c->name);
            return error(ptr, what, "unknown component type \"" + type + "\"" + suggest(type, names));
        }
        if (!cls->factory)
            return error(ptr, what, "component type \"" + type + "\" cannot be made (abstract)");
        std::unique_ptr<Component> c(cls->factory());
        c->object_ = &o;
        // This pointer stays good after the unique_ptr has moved into components_, even when that
        // vector grows later.
        Component* comp = c.get();
        o.components_.push_back(std::move(c));
        w_.on_component_added(*comp);
        const std::string cwhat = what + ", " + type;
        // One buffer each for the field's pointer and name, reused from field to field: the readers take
        // them for the call only.
        std::string p, what_field;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (std::string_view(k) == "type") continue;
            p.assign(ptr).push_back('/');
            detail::append_json_pointer_step(p, k);
            // A property of the component itself and not one of the registered fields, so it is
            // handled before the class is asked.
            if (std::string_view(k) == "enabled") {
                if (it->is_boolean())
                    comp->enabled_ = it->get<bool>();
                else
                    error(p, cwhat, "\"enabled\" must be true or false");
                continue;
            }
            const FieldInfo* f = cls->find_field(k);
            if (!f) {
                std::vector<std::string> names{"type", "enabled"};
                cls->all_field_names(names);
                error(p, cwhat, "unknown field \"" + k + "\" of " + type + suggest(k, names));
                continue;
            }
            what_field.assign(cwhat).append(".").append(k);
            if (f->run_time) {
                error(p, what_field, run_time_refusal(*f));
                continue;
            }
            // The Slot only refers to p and what_field, which change with the next key. A reader
            // that puts work off until resolve() has to keep its own copy of them.
            read_value(*it, Slot{*f->type, f, f->addr(comp), p, o, scope, what_field});
        }
        // The checks run once all the keys are read, from the component's own class up through its
        // bases. References and bindings are not resolved yet, so a check cannot go by what they
        // point to.
        std::vector<FieldFault> faults;
        for (const ClassInfo* k = cls; k; k = k->base)
            if (k->check) k->check(*comp, faults);
        for (const FieldFault& f : faults)
            error(ptr + f.ptr, cwhat + (f.what.empty() ? "" : "." + f.what), f.msg);
    }

    // A field's value on its way in: where it goes and how messages name it. `field` gives the range.
    struct Slot {
        const TypeDesc& type;
        const FieldInfo* field;
        void* addr;
        const std::string& ptr;
        Object& holder;
        Object* scope;
        const std::string& what;
    };

    void expected(const Slot& s, const json& v, const std::string& what_it_takes) {
        error(s.ptr, s.what, "expected " + what_it_takes + ", got " + std::string(v.type_name()));
    }

    // One reader per kind of field.
    void read_value(const json& v, const Slot& s) {
        // The list, map and record readers come back here for each of their parts. A kind without
        // a case would be ignored without a message, so a new one needs its reader added here.
        switch (s.type.kind) {
            case Kind::Int:
                return read_int(v, s);
            case Kind::Float:
                return read_float(v, s);
            case Kind::Bool:
                return read_bool(v, s);
            case Kind::String:
                return read_string(v, s);
            case Kind::Vec2:
                return read_vec2(v, s);
            case Kind::Vec3:
                return read_vec3(v, s);
            case Kind::Quat:
                return read_quat(v, s);
            case Kind::Color:
                return read_color(v, s);
            case Kind::Enum:
                return read_enum(v, s);
            case Kind::ObjectRef:
            case Kind::ComponentRef:
                return read_reference(v, s);
            case Kind::Template:
                return read_template(v, s);
            case Kind::Clip:
                return read_asset<Clip>(v, s);
            case Kind::Picture:
                return read_asset<Picture>(v, s);
            case Kind::Material:
                return read_asset<Material>(v, s);
            case Kind::Curve:
                return read_curve(v, s);
            case Kind::Event:
                return read_event(v, s);
            case Kind::Binding:
                return read_binding(v, s);
            case Kind::List:
                return read_list(v, s);
            case Kind::Map:
                return read_map(v, s);
            case Kind::Record:
                return read_record(v, s);
        }
    }

    void read_int(const json& v, const Slot& s) {
        // A number written with a fraction is accepted if its value is whole: 3.0 reads as 3,
        // while 3.5 is an error.
        if (!v.is_number() || (v.is_number_float() && std::floor(v.get<double>()) != v.get<double>()))
            return expected(s, v, "an integer");
        const double d = v.get<double>();
        double clamped = d;
        if (s.field && s.field->has_range) clamped = std::clamp(d, s.field->lo, s.field->hi);
        clamped = std::clamp(clamped, -2147483648.0, 2147483647.0);
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > 2147483647ull) clamped = 2147483647.0;
        if (clamped != d)
            warning(s.ptr, s.what,
                    "value " + v.dump() + " clamped to " + str(static_cast<long long>(clamped)));
        *static_cast<int*>(s.addr) = static_cast<int>(clamped);
    }

    void read_float(const json& v, const Slot& s) {
        if (!v.is_number()) return expected(s, v, "a number");
        const double d = v.get<double>();
        // Clamped first to what a float can hold, so that the cast is defined, then to the field's
        // range. With a range of 0 to 1, the value 1.5 is stored as 1 and a warning is given.
        double clamped = std::clamp(d, -3.4e38, 3.4e38);
        if (s.field && s.field->has_range) clamped = std::clamp(clamped, s.field->lo, s.field->hi);
        if (clamped != d) warning(s.ptr, s.what, "value " + v.dump() + " clamped to " + str(clamped));
        *static_cast<float*>(s.addr) = static_cast<float>(clamped);
    }

    void read_bool(const json& v, const Slot& s) {
        if (!v.is_boolean()) return expected(s, v, "true or false");
        *static_cast<bool*>(s.addr) = v.get<bool>();
    }

    void read_string(const json& v, const Slot& s) {
        if (!v.is_string()) return expected(s, v, "a string");
        *static_cast<std::string*>(s.addr) = v.get<std::string>();
    }

    void read_vec2(const json& v, const Slot& s) {
        float fl[2] = {0, 0};
        if (!parse_floats(v, fl, 2, "xy")) return expected(s, v, "[x, y]");
        *static_cast<Vec2*>(s.addr) = Vec2{fl[0], fl[1]};
    }

    void read_vec3(const json& v, const Slot& s) {
        float fl[3] = {0, 0, 0};
        if (!parse_floats(v, fl, 3, "xyz")) return expected(s, v, "[x, y, z]");
        *static_cast<Vec3*>(s.addr) = Vec3{fl[0], fl[1], fl[2]};
    }

    void read_quat(const json& v, const Slot& s) {
        float fl[4] = {0, 0, 0, 1};
        // Three numbers are angles for euler() and four are a quaternion. The object form is read
        // as a quaternion, with w as 1 when it is left out.
        if (v.is_array() && v.size() == 3 && parse_floats(v, fl, 3, "xyz")) {
            *static_cast<Quat*>(s.addr) = euler(Vec3{fl[0], fl[1], fl[2]});
            return;
        }
        if (!parse_floats(v, fl, 4, "xyzw")) return expected(s, v, "Euler [x, y, z] or [x, y, z, w]");
        *static_cast<Quat*>(s.addr) = normalized(Quat{fl[0], fl[1], fl[2], fl[3]});
    }

    void read_color(const json& v, const Slot& s) {
        Color c;
        if (!parse_color(v, c)) return expected(s, v, "a colour \"#RRGGBB[AA]\" or [r, g, b, a]");
        *static_cast<Color*>(s.addr) = c;
    }

    void read_enum(const json& v, const Slot& s) {
        const TypeDesc& t = s.type;
        if (v.is_number_integer()) {
            const auto i = v.get<long long>();
            // With three names the indices 0 to 2 pass. The test is needed because enum_set is
            // handed the bare number.
            if (i < 0 || i >= static_cast<long long>(t.enum_names.size()))
                return error(s.ptr, s.what, t.name + " has no value " + std::to_string(i));
            return t.enum_set(s.addr, static_cast<int>(i));
        }
        if (!v.is_string()) return expected(s, v, "a " + t.name + " name or index");
        const std::string name = v.get<std::string>();
        for (std::size_t i = 0; i < t.enum_names.size(); ++i)
            if (t.enum_names[i] == name) return t.enum_set(s.addr, static_cast<int>(i));
        error(s.ptr, s.what, t.name + " has no value \"" + name + "\"" + suggest(name, t.enum_names));
    }

    // Resolved once every object exists.
    void read_reference(const json& v, const Slot& s) {
        // Null leaves the field as the factory made it.
        if (v.is_null()) return;
        if (!v.is_string()) return expected(s, v, "a path string or null");
        // The offset is taken before anything is appended. With 10 bytes in the buffer, a pointer
        // of 12 bytes starts at 10 and the name after it at 22.
        const auto at = static_cast<std::uint32_t>(ref_text_.size());
        ref_text_.append(s.ptr).append(s.what);
        refs_.push_back(PendingRef{
            s.addr, &s.type, v.str(), &s.holder, s.scope, at, static_cast<std::uint32_t>(s.ptr.size()),
            static_cast<std::uint32_t>(at + s.ptr.size()), static_cast<std::uint32_t>(s.what.size())});
    }

    void read_template(const json& v, const Slot& s) {
        if (v.is_null()) return;
        // The object may have this one key and no other. field_templates looks for the same shape
        // when it counts, so the two have to change together.
        if (!v.is_object() || !v.contains("template") || !v["template"].is_string() || v.size() != 1)
            return expected(s, v, "{\"template\": NAME}");
        const std::string name = v["template"].get<std::string>();
        // Built at once and not put off, since a template does not depend on the objects of this
        // document. A fault is recorded by use_template and the field stays as it was.
        Object* root = use_template(name, s.ptr, s.what);
        if (!root) return;
        auto& tr = *static_cast<TemplateRef*>(s.addr);
        tr.name = name;
        tr.root = Ref<Object>(root);
    }

    template <typename A>
    void read_asset(const json& v, const Slot& s) {
        if (v.is_null()) return;
        if (!v.is_string()) return expected(s, v, "an asset name or null");
        const std::string name = v.get<std::string>();
        // The field gets the library's own pointer, so fields that name the same asset share it.
        if (const A* a = lib_.asset<A>(name)) return void(*static_cast<const A**>(s.addr) = a);
        error(s.ptr, s.what,
              s.type.name + " \"" + name + "\" not found" + suggest(name, lib_.asset_names<A>()));
    }

    void read_curve(const json& v, const Slot& s) {
        if (!v.is_object() || !v.contains("keys") || !v["keys"].is_array())
            return expected(s, v, "{\"keys\": [[time, value], ...]}");
        // Filled in a local and moved into the field at the end, so that a faulty key or
        // interpolation leaves the field unchanged.
        Curve c;
        for (const auto& k : v["keys"]) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
                return error(s.ptr + "/keys", s.what, "a key is [time, value]");
            c.keys.emplace_back(k[0].get<float>(), k[1].get<float>());
        }
        // The keys may be written in any order; the stored curve has them sorted.
        std::sort(c.keys.begin(), c.keys.end());
        if (auto in = v.find("interpolation"); in != v.end()) {
            if (*in == "linear")
                c.linear = true;
            else if (*in == "constant")
                c.linear = false;
            else
                return error(s.ptr + "/interpolation", s.what, "interpolation is \"linear\" or \"constant\"");
        }
        *static_cast<Curve*>(s.addr) = std::move(c);
    }

    // Bindings are resolved once every object exists.
    void read_event(const json& v, const Slot& s) {
        if (!v.is_array()) return expected(s, v, "an array of bindings");
        auto* list = s.type.bindings(s.addr);
        // Set to its final length before any address is taken. &(*list)[i] is kept until resolve()
        // and would dangle if the list grew after that.
        list->resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            bindings_.push_back(PendingBinding{&(*list)[i], v[i], &s.holder, s.scope,
                                               s.ptr + "/" + std::to_string(i), s.what});
    }

    void read_binding(const json& v, const Slot& s) {
        if (!v.is_object()) return expected(s, v, "a binding {\"target\", \"component\", \"op\", \"args\"}");
        // Only the outer shape is tested so far. The keys are checked in resolve_binding, when the
        // target can be looked up.
        bindings_.push_back(
            PendingBinding{static_cast<Binding*>(s.addr), v, &s.holder, s.scope, s.ptr, s.what});
    }

    void read_list(const json& v, const Slot& s) {
        if (!v.is_array()) return expected(s, v, "an array");
        const TypeDesc& et = *s.type.elem();
        // Sized once, before the elements are read, because a reader may keep an element's address
        // until resolve().
        s.type.list_resize(s.addr, v.size());
        std::string ptr, what;  // one buffer each for all the elements
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string index = std::to_string(i);
            ptr.assign(s.ptr).append("/").append(index);
            what.assign(s.what).append("[").append(index).append("]");
            // The list's own field goes along, so a range set on it applies to each element.
            read_value(v[i], Slot{et, s.field, s.type.list_at(s.addr, i), ptr, s.holder, s.scope, what});
        }
    }

    void read_map(const json& v, const Slot& s) {
        if (!v.is_object()) return expected(s, v, "an object of named entries");
        const TypeDesc& et = *s.type.elem();
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string ptr = s.ptr + "/" + detail::json_pointer_escape(it.key());
            const std::string what = s.what + "[\"" + it.key() + "\"]";
            // The entry is made before its value is read, so it is in the map even if the value
            // turns out to be faulty.
            read_value(*it,
                       Slot{et, s.field, s.type.map_insert(s.addr, it.key()), ptr, s.holder, s.scope, what});
        }
    }

    // A record may carry one bound call inline: its binding field, registered under "*", takes the record's
    // own "target", "component", "op" and "args" keys.
    void read_record(const json& v, const Slot& s) {
        const TypeDesc& t = s.type;
        if (!v.is_object()) return expected(s, v, "an object with the fields of " + t.name);
        const FieldInfo* inline_binding = nullptr;
        for (const auto& x : t.fields)
            if (x.key == "*" && x.type->kind == Kind::Binding) inline_binding = &x;
        // Gathered instead of being read one at a time, since the four keys together make up one
        // call. They are resolved as if they had been written as an object of their own.
        std::vector<Member> binding_keys;  // in key order, as the record's are
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (inline_binding &&
                (it.key() == "target" || it.key() == "component" || it.key() == "op" || it.key() == "args")) {
                binding_keys.push_back(Member{&it.key(), *it});
                continue;
            }
            const FieldInfo* rf = nullptr;
            for (const auto& x : t.fields)
                if (x.key == it.key()) rf = &x;
            const std::string ptr = s.ptr + "/" + detail::json_pointer_escape(it.key());
            if (!rf) {
                std::vector<std::string> names;
                for (const auto& x : t.fields) names.push_back(x.key);
                error(ptr, s.what,
                      "unknown field \"" + it.key() + "\" of " + t.name + suggest(it.key(), names));
                continue;
            }
            const std::string what = s.what + "." + it.key();
            if (rf->run_time) {
                error(ptr, what, run_time_refusal(*rf));
                continue;
            }
            // The address is worked out from the record and not from the component, which is how
            // records can stand inside lists, maps and other records.
            read_value(*it, Slot{*rf->type, rf, rf->addr(s.addr), ptr, s.holder, s.scope, what});
        }
        if (inline_binding && !binding_keys.empty()) {
            // Moved into made_ because the node below points at the members, and this function's
            // own vector would be gone by the time resolve() reads them.
            const std::vector<Member>& kept = made_.emplace_back(std::move(binding_keys));
            bindings_.push_back(PendingBinding{
                static_cast<Binding*>(inline_binding->addr(s.addr)),
                Node::container(Node::Type::Object, kept.data(), static_cast<std::uint32_t>(kept.size())),
                &s.holder, s.scope, s.ptr, s.what});
        }
    }

    // Paths: "/A/B" from the scene root (or, inside a template, from the template root), "./X", "../X"
    // and plain "X/Y" relative to the object holding the field.
    Object* resolve_path(std::string_view path, Object& holder, Object* scope) const {
        Object* base_scope = scope;
        // In a template the "/" paths start at the root of the holder's tree. In a scene
        // base_scope stays null, which stands for the level of the roots.
        if (!base_scope && template_) base_scope = &holder.root();
        // cur == null stands for the scene level, above the roots.
        Object* cur = &holder;
        std::string_view rest(path);
        if (!rest.empty() && rest.front() == '/') {
            rest.remove_prefix(1);
            cur = base_scope;
        }
        // From an object X under A, "../B/C" goes up to A, down to its child B and on to C. Empty
        // steps and "." are skipped, so an empty path or "." gives the holder itself.
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                // A path may not climb out of a template or above the scene level. From a root of
                // a scene ".." is still allowed and reaches the scene level, so that "../B" finds
                // the root B.
                if (!cur || cur == base_scope) return nullptr;
                cur = cur->parent_;
                continue;
            }
            Object* next = nullptr;
            // The first match is taken, so where siblings share a name only the first can be
            // reached by path. The list of roots is complete, because paths are resolved after the
            // last object is built.
            for (Object* c : cur ? cur->children_ : roots)
                if (c->name_ == part) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        return cur;
    }

    void all_paths(std::vector<std::string>& out) const {
        // Pushed in reverse so that the first root comes off the stack first.
        std::vector<const Object*> stack(roots.rbegin(), roots.rend());
        while (!stack.empty()) {
            const Object* o = stack.back();
            stack.pop_back();
            out.push_back(o->path());
            for (const Object* c : o->children_) stack.push_back(c);
        }
    }

    // Walks all the objects built to find a near match, so it is called only once a lookup has
    // failed.
    std::string not_found(const std::string& path) const {
        std::vector<std::string> paths;
        all_paths(paths);
        return "object \"" + path + "\" not found" + suggest(path, paths);
    }

    // Converts one argument to the type of a parameter. False means that it does not fit, which
    // lets the caller try another operation of the same name. `why` is filled only when a path or
    // a component was not found.
    bool read_arg(const ParamInfo& p, const json& a, Object& holder, Object* scope, Value& out,
                  std::string& why) {
        using K = ParamInfo::Kind;
        switch (p.kind) {
            case K::Int:
                if (!a.is_number_integer()) return false;
                // Clamped without a warning: 3000000000 is passed as 2147483647.
                out = Value::of(
                    static_cast<int>(std::clamp<long long>(a.get<long long>(), INT32_MIN, INT32_MAX)));
                return true;
            case K::Float:
                if (!a.is_number() || !std::isfinite(a.get<double>())) return false;
                out = Value::of(static_cast<float>(std::clamp(a.get<double>(), -3.4e38, 3.4e38)));
                return true;
            case K::Bool:
                if (!a.is_boolean()) return false;
                out = Value::of(a.get<bool>());
                return true;
            case K::String:
                if (!a.is_string()) return false;
                out = Value::of(a.get<std::string>());
                return true;
            case K::Enum: {
                if (a.is_number_integer()) {
                    // Set before the index is tested; the caller throws its values away when the
                    // result is false.
                    out = Value::of(static_cast<int>(a.get<long long>()));
                    return p.enum_type && a.get<long long>() >= 0 &&
                           a.get<long long>() < static_cast<long long>(p.enum_type->enum_names.size());
                }
                if (!a.is_string() || !p.enum_type) return false;
                const auto& names = p.enum_type->enum_names;
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (names[i] == a.get<std::string>()) {
                        out = Value::of(static_cast<int>(i));
                        return true;
                    }
                return false;
            }
            case K::Object:
            case K::Component: {
                if (a.is_null()) {
                    // The casts choose the kind of Value, as a bare nullptr would not say whether
                    // an object or a component is meant.
                    out = p.kind == K::Object ? Value::of(static_cast<Object*>(nullptr))
                                              : Value::of(static_cast<Component*>(nullptr));
                    return true;
                }
                if (!a.is_string()) return false;
                Object* o = resolve_path(a.get<std::string>(), holder, scope);
                if (!o) {
                    why = not_found(a.get<std::string>());
                    return false;
                }
                if (p.kind == K::Object) {
                    out = Value::of(o);
                    return true;
                }
                Component* c = p.component_class ? o->get_component(p.component_class()) : nullptr;
                if (!c) {
                    why = "object \"" + a.get<std::string>() + "\" has no " + p.describe();
                    return false;
                }
                out = Value::of(c);
                return true;
            }
        }
        return false;
    }

    // Runs after the last object is made, so a path may name one that comes later in the document.
    // A path that fails is recorded, its field is left alone and the others are still resolved.
    void resolve() {
        for (const PendingRef& r : refs_) {
            Object* o = resolve_path(r.path, *r.holder, r.scope);
            if (!o) {
                error(ref_part(r.ptr_at, r.ptr_size), ref_part(r.what_at, r.what_size),
                      not_found(std::string(r.path)));
                continue;
            }
            if (r.type->kind == Kind::ObjectRef) {
                *static_cast<Ref<Object>*>(r.field) = Ref<Object>(o);
                continue;
            }
            const ClassInfo& want = r.type->target_class();
            // Found but without the component asked for is a fault of its own, with a message that
            // names the class instead of a missing object.
            Component* c = o->get_component(want);
            if (!c) {
                error(ref_part(r.ptr_at, r.ptr_size), ref_part(r.what_at, r.what_size),
                      "object \"" + std::string(r.path) + "\" has no " + want.name + " component");
                continue;
            }
            r.type->set_component(r.field, c);
        }
        for (PendingBinding& pb : bindings_) resolve_binding(pb);
        // Cleared at once, because these entries point into objects that discard() may free next.
        refs_.clear();
        ref_text_.clear();
        bindings_.clear();
    }

    // Checks the keys and their types first, then the target, the class, the component, the
    // operation and the arguments, and stops at the first fault. *pb.out is written only at the
    // very end, so a refused binding leaves it as it was.
    void resolve_binding(PendingBinding& pb) {
        const json& s = pb.call;
        if (!s.is_object())
            return error(pb.ptr, pb.what, "a binding is {\"target\", \"component\", \"op\", \"args\"}");
        for (auto it = s.begin(); it != s.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "args")
                return error(pb.ptr + "/" + detail::json_pointer_escape(it.key()), pb.what,
                             "unknown key \"" + it.key() + "\"" +
                                 suggest(it.key(), {"target", "component", "op", "args"}));
        // Without a target the call goes to the object holding the binding.
        if (s.contains("target") && !s["target"].is_string())
            return error(pb.ptr + "/target", pb.what, "a binding's \"target\" is a path");
        if (!s.contains("component") || !s["component"].is_string())
            return error(pb.ptr + "/component", pb.what,
                         "a binding needs a \"component\" class name (or \"Object\")");
        if (!s.contains("op") || !s["op"].is_string())
            return error(pb.ptr + "/op", pb.what, "a binding needs an \"op\" name");
        const std::string path = s.contains("target") ? s["target"].get<std::string>() : std::string(".");
        const std::string cname = s["component"].get<std::string>();
        const std::string op = s["op"].get<std::string>();
        Object* target = resolve_path(path, *pb.holder, pb.scope);
        if (!target) return error(pb.ptr + "/target", pb.what, not_found(path));
        const ClassInfo* cls = Registry::get().find(cname);
        if (!cls) {
            std::vector<std::string> names{"Object"};
            for (const ClassInfo* c : Registry::get().classes()) names.push_back(c->name);
            return error(pb.ptr + "/component", pb.what,
                         "unknown component type \"" + cname + "\"" + suggest(cname, names));
        }
        const bool object_op = cls == &Registry::get().object_class();
        // Operations are looked up in the class of the component that was found, which may derive
        // from the one named. A binding that names a base class can thus call what the derived
        // class adds.
        const ClassInfo* dyn = cls;
        if (!object_op) {
            Component* c = target->get_component(*cls);
            if (!c)
                return error(pb.ptr + "/target", pb.what,
                             "object \"" + path + "\" has no " + cname + " component");
            dyn = &c->class_info();
        }
        // Several operations may share the name; they are told apart by their arguments further
        // down.
        std::vector<const OpInfo*> ops;
        dyn->find_ops(op, ops);
        if (ops.empty()) {
            std::vector<std::string> names;
            dyn->all_op_names(names);
            return error(pb.ptr + "/op", pb.what,
                         cname + " has no operation \"" + op + "\"" + suggest(op, names));
        }
        Binding b;
        b.target = Ref<Object>(target);
        b.cls = cls;
        b.op = op;
        b.where = file_ + ": " + pb.ptr;
        // Without "args" no parameters are compared here. An empty array is different: it asks for
        // an operation that takes none.
        if (auto a = s.find("args"); a != s.end()) {
            if (!a->is_array()) return error(pb.ptr + "/args", pb.what, "\"args\" must be an array");
            b.has_args = true;
            std::string why;
            bool matched = false;
            // The first operation with the right number of parameters whose arguments all convert
            // is taken, so their order counts. With an int version before a float one, 2 picks the
            // int version and 2.5 goes on to the float one.
            for (const OpInfo* cand : ops) {
                if (cand->params.size() != a->size()) continue;
                // New for each candidate, so that an attempt that fails halfway leaves nothing for
                // the next.
                std::vector<Value> vals(a->size());
                bool ok = true;
                for (std::size_t i = 0; i < a->size() && ok; ++i)
                    ok = read_arg(cand->params[i], (*a)[i], *pb.holder, pb.scope, vals[i], why);
                if (ok) {
                    b.args = std::move(vals);
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                std::string sigs;
                // The message lists the signatures of all the candidates. `why` goes in front if
                // one of them failed on an object or component that was not found.
                for (const OpInfo* cand : ops) sigs += (sigs.empty() ? "" : " or ") + cand->signature();
                return error(
                    pb.ptr + "/args", pb.what,
                    (why.empty() ? "" : why + "; ") + "arguments " + a->dump() + " do not fit " + sigs);
            }
        }
        *pb.out = std::move(b);
    }
};

// The delete has to be where Document is a complete type, which is this source.
void DocumentDeleter::operator()(Document* d) const {
    delete d;
}

// Null on failure, with `error` filled in and the half-read document freed. Nothing refers to
// `text` after the call, because its strings have been copied.
DocumentPtr parse_document(const std::string& file, std::string_view text, std::string& error) {
    auto d = DocumentPtr(new Document);
    if (!parse_json(file, text, *d, error)) return nullptr;
    return d;
}

DocumentPtr read_document(const std::string& path, std::string& error) {
    std::string text;
    if (!read_text(path, text, error)) return nullptr;
    return parse_document(path, text, error);
}

// A missing section and one that is not an object both give an empty string. An object without
// members gives "{}".
std::string document_section(const Document& d, std::string_view key) {
    if (!d.doc.is_object()) return {};
    auto it = d.doc.find(key);
    if (it == d.doc.end() || !it->is_object()) return {};
    return it->dump();
}

// A name that is there but empty comes back as an empty string and not as nullopt, so callers have
// to test for it.
std::optional<std::string> document_name(const Document& d) {
    if (!d.doc.is_object()) return std::nullopt;
    auto n = d.doc.find("name");
    if (n == d.doc.end() || !n->is_string()) return std::nullopt;
    return n->get<std::string>();
}

bool looks_like_template(const Document& d) {
    // A document with both keys, or with neither, is not taken for a template.
    return d.doc.is_object() && !d.doc.contains("objects") && d.doc.contains("components");
}

namespace {
// UINT64_MAX stands for that many or more. A sum that wrapped round could come out small and pass
// the cap.
std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// A template field's value is {"template": NAME}.
void field_templates(const json& v, std::vector<std::string>& uses) {
    if (v.is_object()) {
        // Found by shape at any depth, without asking for the type of the field. Having exactly
        // one key tells it from a record that merely has a "template" among others.
        if (auto t = v.find("template"); v.size() == 1 && t != v.end() && t->is_string()) {
            uses.push_back(t->get<std::string>());
            return;
        }
        for (const json& x : v) field_templates(x, uses);
    } else if (v.is_array()) {
        for (const json& x : v) field_templates(x, uses);
    }
}

// Follows build_object: an entry that is not an object makes nothing; a template entry makes the
// template's objects, and its children are made on top.
void count_entry(const json& j, const std::function<std::uint64_t(const std::string&)>& placed,
                 ObjectCount& out, std::uint64_t& heaviest) {
    if (!j.is_object()) return;
    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) return;
        const std::string name = t->get<std::string>();
        out.uses.push_back(name);
        // Without a callback a placed template adds no objects, but its name has been recorded
        // already, which is all template_depth asks for.
        const std::uint64_t n = placed ? placed(name) : 0;
        out.objects = add_saturating(out.objects, n);
        // Single placements are compared, not their sum: B placed three times with 4 objects each
        // loses to C placed once with 5.
        if (n > heaviest) {
            heaviest = n;
            out.heaviest = name;
        }
    } else {
        out.objects = add_saturating(out.objects, 1);
    }
    // A template named in a field is built aside and not copied into this tree, so it goes into
    // the uses but adds nothing to the object count.
    if (auto c = j.find("components"); c != j.end()) field_templates(*c, out.uses);
    if (auto c = j.find("children"); c != j.end() && c->is_array())
        for (const json& child : *c) count_entry(child, placed, out, heaviest);
}
}  // namespace

// A root with one plain child and one child that places a template of 5 objects counts 1 + 1 + 5 =
// 7. The uses come back sorted and each once; the sort is needed because unique only drops
// neighbours that are equal.
ObjectCount count_template_objects(const Document& d,
                                   const std::function<std::uint64_t(const std::string&)>& placed) {
    ObjectCount out;
    std::uint64_t heaviest = 0;
    count_entry(d.doc, placed, out, heaviest);
    std::sort(out.uses.begin(), out.uses.end());
    out.uses.erase(std::unique(out.uses.begin(), out.uses.end()), out.uses.end());
    return out;
}

// False means that there is no list at all. An entry that is not a string is kept as nullopt, so
// that positions still match the file when the caller reports it.
bool read_build_list(const Document& d, std::vector<std::optional<std::string>>& entries) {
    const json& doc = d.doc;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) return false;
    for (const json& n : doc["scenes"]) {
        if (n.is_string())
            entries.emplace_back(n.get<std::string>());
        else
            entries.emplace_back(std::nullopt);
    }
    return true;
}

void read_assets(World& w, SceneLibrary& lib, const std::string& file, const Document& d,
                 BuildReport& report) {
    SceneBuilder b(w, lib, file, false);
    // The document itself is the asset section, hence the empty pointer: a fault in a clip is
    // reported under /clips and its name.
    b.read_assets(d.doc, "");
    report.errors = std::move(b.errors);
}

bool build_scene(World& w, SceneLibrary& lib, const std::string& file, const Document& d, BuiltScene& out,
                 BuildReport& report) {
    SceneBuilder b(w, lib, file, false);
    const bool ok = b.build_scene(d.doc);
    report.errors = std::move(b.errors);
    report.warnings = std::move(b.warnings);
    // Frees the objects made from this document and leaves `out` alone. The templates built on the
    // way belong to the library, whose end_load deals with them.
    if (!ok) {
        b.discard();
        return false;
    }
    out.name = std::move(b.scene_name);
    // From here on the caller owns the trees. `keep` only points at some of the same objects.
    out.roots = std::move(b.roots);
    out.keep = std::move(b.keep);
    return true;
}

Object* build_template(World& w, SceneLibrary& lib, const std::string& file, const Document& d,
                       BuildReport& report, const std::string& ptr) {
    SceneBuilder b(w, lib, file, true);
    Object* root = b.build_template(d.doc, ptr);
    report.errors = std::move(b.errors);
    report.warnings = std::move(b.warnings);
    // On success the root is in b.roots as well, but the builder frees nothing by itself, so the
    // object passes to the caller.
    if (!root) b.discard();
    return root;
}

// Does the same build as a real load, so it finds the same faults, and then frees the objects
// whether or not there were any. Templates may be built on the way, so callers put it between
// begin_load and end_load.
void check_document(World& w, SceneLibrary& lib, const std::string& file, const Document& d, bool is_template,
                    BuildReport& report) {
    SceneBuilder b(w, lib, file, is_template);
    if (is_template)
        b.build_template(d.doc);
    else
        b.build_scene(d.doc);
    report.errors = std::move(b.errors);
    report.warnings = std::move(b.warnings);
    b.discard();
}

}  // namespace detail

}  // namespace host
