#pragma once

// The step language shared by scenario files and the `play` prompt, and the registry that code adds
// steps to. Steps live in app/, one file per group of `moxie help steps` (steps_setup.cpp,
// steps_input.cpp, steps_standins.cpp, …); each step is one registrar at namespace scope there:
//
//   const StepRegistrar autoplay_step{
//       {.name = "autoplay",
//        .usage = "on|off",
//        .summary = "the player's character aims at the nearest enemy and fires by itself",
//        .group = "Stand-ins",
//        .parse = [](Args& a) -> Action {
//            a.count(1);
//            const bool on = a.choice(0, {"on", "off"}) == 0;
//            return [on](Session& s) {
//                motor(s).SetAutoplay(on);
//                return Check::pass();
//            };
//        }}};
//
// Parsing checks everything that can be checked before the run (arguments, class, field and operation
// names) and throws StepError; the action resolves objects when it runs and throws StepError for a name
// that is not there. An action that runs frames runs them through the Session (`s.frame()`), never the
// world directly, so that recording, replay and the time limit see every frame.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/text.h"
#include "host/Registry.h"

namespace host {
class Object;
class Component;
}  // namespace host

namespace moxie::app {

class Session;
class Args;

// A step that cannot run as written: a bad argument, or a name (object, class, field, operation) that
// does not exist. Exit code 3.
struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a step found. Steps other than expectations return a passing check unless the game refused an
// action (a press on a hidden button).
struct Check {
    bool ok = true;
    std::string expected;
    std::string observed;
    static Check pass() { return {}; }
    static Check fail(std::string expected, std::string observed) {
        return Check{false, std::move(expected), std::move(observed)};
    }
};

using Action = std::function<Check(Session&)>;

// ---- names -------------------------------------------------------------------------------------------

// The way into a field: `coins`, `screen[2]`, `levels[0].kills`, `table.gold`.
struct MemberPath {
    struct Part {
        std::string key;  // record field or map key; empty for an index
        long index = -1;
    };
    std::string field;
    std::vector<Part> parts;
    std::string text;  // as written
};

// Parses `field[2].name...` (the part after `CLASS.` or `CLASS::`); `where` is the word for messages.
MemberPath parse_member_path(const std::string& text, const std::string& where);

// `CLASS.MEMBER...` with the class checked against the registry.
struct ClassMember {
    const host::ClassInfo* cls = nullptr;
    MemberPath member;
    std::string text() const { return cls->name + "." + member.text; }
};

// An object named in a step: `/Canvas/BtnPlay`, `BtnPlay`, `"Play"` (a visible button's label), or
// `MMHandler.screen[4]` (what a reference field of the scene's single MMHandler holds).
class ObjectName {
public:
    static ObjectName parse(const Token& t);
    // The object, or StepError saying what was missing and the nearest name.
    host::Object& resolve(Session& s) const;
    // The object, or null when there is none by that name (removed, or never there). A name that is
    // ambiguous, or a reference field whose class has no shown component, is still a StepError.
    host::Object* find(Session& s) const;
    const std::string& text() const { return text_; }
    bool is_label() const { return kind_ == Kind::Label; }

private:
    host::Object* lookup(Session& s, bool must) const;
    enum class Kind { Path, Name, Label, Field };
    Kind kind_ = Kind::Path;
    std::string text_;  // as written (a label with its quotes)
    std::string key_;   // path, name or label
    ClassMember field_;
};

// `[PATH] CLASS.MEMBER`: the component of that class on PATH, or the scene's single one found as the
// game's own search finds it.
struct ComponentTarget {
    // `[PATH] CLASS.FIELD` at the front of the arguments, with `rest` more arguments after it.
    static ComponentTarget parse(const Args& a, std::size_t rest);
    std::optional<ObjectName> object;
    ClassMember member;
    host::Component& resolve(Session& s) const;
    std::string text() const { return (object ? object->text() + " " : std::string()) + member.text(); }
};

// Parses `CLASS.MEMBER...`; the class must be registered. With `want_op`, the member must be one of the
// class's operations, otherwise one of its fields.
ClassMember parse_class_member(const Token& t, bool want_op);
// Whether a word reads as CLASS.MEMBER of a registered class (and, with want_op, names an operation).
bool looks_like_class_member(const Token& t, bool want_op);

// ---- arguments ---------------------------------------------------------------------------------------

class Args {
public:
    Args(std::string step, std::string usage, std::vector<Token> tokens, std::string base_dir)
        : step_(std::move(step)),
          usage_(std::move(usage)),
          tokens_(std::move(tokens)),
          base_dir_(std::move(base_dir)) {}

    std::size_t size() const { return tokens_.size(); }
    const Token& operator[](std::size_t i) const { return tokens_.at(i); }
    const std::vector<Token>& tokens() const { return tokens_; }

    // Throws a usage error unless there are n (or min..max) arguments.
    void count(std::size_t n) const { count(n, n); }
    void count(std::size_t min, std::size_t max) const;
    [[noreturn]] void usage_error(const std::string& why) const;

    const std::string& word(std::size_t i) const { return tokens_.at(i).text; }
    // A string argument; quotes are optional for a single word.
    const std::string& text(std::size_t i) const { return tokens_.at(i).text; }
    long long integer(std::size_t i) const;
    double number(std::size_t i) const;
    // `1.5s`, `250ms` or a plain number of seconds; never negative.
    double seconds(std::size_t i) const;
    // One of the given words; a usage error naming them otherwise.
    std::size_t choice(std::size_t i, const std::vector<std::string>& words) const;
    ObjectName object(std::size_t i) const { return ObjectName::parse(tokens_.at(i)); }
    // A file named in a scenario: relative to the scenario's folder.
    std::string path(std::size_t i) const;
    const std::string& base_dir() const { return base_dir_; }
    const std::string& step() const { return step_; }

private:
    std::string step_;
    std::string usage_;
    std::vector<Token> tokens_;
    std::string base_dir_;
};

// Numbers in the step language: `12`, `-3`, `0.25`; nullopt when the word is not one.
std::optional<long long> parse_integer(std::string_view s);
std::optional<double> parse_number(std::string_view s);
std::optional<double> parse_seconds(std::string_view s);

// ---- the registry ------------------------------------------------------------------------------------

struct StepDef {
    std::string name;     // one or two words: "press", "expect text"
    std::string usage;    // the arguments after the name, for help and usage errors
    std::string summary;  // one line for `moxie help steps`
    std::string group;    // Setup, Scenes, Input, World, Expectations, Output, Stand-ins, …
    // Expectations take a trailing `within Ns` and are then checked every frame until they hold.
    bool expectation = false;
    std::function<Action(Args&)> parse;
};

class StepRegistry {
public:
    static StepRegistry& get();
    void add(StepDef d);
    // The step named by the first one or two words; `words` is how many it took.
    const StepDef* find(const std::vector<Token>& tokens, std::size_t& words) const;
    const StepDef* find(std::string_view name) const;
    // In group order, then by name (whatever order the files registered them in).
    std::vector<const StepDef*> all() const;
    std::vector<std::string> names() const;
    // Names registered more than once (only the first counts).
    const std::vector<std::string>& duplicates() const { return duplicates_; }

private:
    std::vector<StepDef> defs_;
    std::vector<std::string> duplicates_;
};

struct StepRegistrar {
    explicit StepRegistrar(StepDef d) { StepRegistry::get().add(std::move(d)); }
};

// `moxie help steps`.
std::string steps_help();

}  // namespace moxie::app
