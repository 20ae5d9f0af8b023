// Expectations on objects as a whole: where they stand and how they are turned.
#include <algorithm>
#include <cmath>

#include "app/session.h"
#include "app/steps.h"
#include "app/values.h"
#include "host/Object.h"
#include "host/World.h"
#include "host/log.h"
#include "host/math.h"

namespace moxie::app {

namespace {

std::string vec_text(host::Vec3 v) {
    v += host::Vec3{0, 0, 0};  // -0 reads as 0
    return "[" + host::str(v.x) + ", " + host::str(v.y) + ", " + host::str(v.z) + "]";
}

// `±0.5` (or `+-0.5`, easier to type): a tolerance that is never negative.
double tolerance(const Args& a, std::size_t i) {
    // Both spellings are stripped by their length in bytes, so the multi-byte ± comes off whole. A
    // word without either sign, such as a bare 0.5, reaches the usage error, and so does ±-1,
    // because the parsed value must be zero or more.
    std::string w = a.word(i);
    for (const char* sign : {"±", "+-"}) {
        const std::string s(sign);
        if (w.compare(0, s.size(), s) == 0) {
            auto v = parse_number(w.substr(s.size()));
            if (v && *v >= 0) return *v;
        }
    }
    // No return follows, so this function relies on usage_error never coming back to its caller.
    a.usage_error("expected a tolerance like ±0.01, not " + quote(w));
}

// Reads three consecutive arguments starting at first. The caller must already have checked the
// argument count.
host::Vec3 vec_args(const Args& a, std::size_t first) {
    return {static_cast<float>(a.number(first)), static_cast<float>(a.number(first + 1)),
            static_cast<float>(a.number(first + 2))};
}

// An angle difference folded into -180..180, so that 359 and -1 are the same angle.
double angle_off(double have, double want) {
    // fmod keeps the sign of the difference and leaves it strictly between -360 and 360, so a
    // single correction by 360 is enough. For have 350 and want 10 the difference is 340, which
    // folds to -20 and returns 20. The result lies in 0..180.
    double d = std::fmod(have - want, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return std::fabs(d);
}

// Defaults small enough to mean "there", large enough for float poses moved by several steps.
constexpr double default_distance_tolerance = 0.001;
constexpr double default_angle_tolerance = 0.01;

// Builds both pose expectations from one body, with the flag choosing the texts, the default
// tolerance and the quantity read. Parsing checks the arguments once; the action it returns
// captures its values by copy, because the parse locals are gone when it runs.
StepDef pose_step(bool rotation) {
    return {.name = rotation ? "expect rotation" : "expect position",
            .usage = "PATH X Y Z [±TOL]",
            .summary = rotation ? "the object's world rotation in Euler degrees as the engine reports them "
                                  "(0..360; default ±0.01)"
                                : "the object's world position (default ±0.001)",
            .group = "Expectations",
            .expectation = true,
            .parse = [rotation](Args& a) -> Action {
                // Path and three numbers, plus an optional tolerance. Index 4 may be read only
                // when the size is 5.
                a.count(4, 5);
                const ObjectName o = a.object(0);
                const host::Vec3 want = vec_args(a, 1);
                const double tol = a.size() == 5 ? tolerance(a, 4)
                                   : rotation    ? default_angle_tolerance
                                                 : default_distance_tolerance;
                // The coordinates are echoed as the script spelled them, while the tolerance is
                // printed from its value, so a failure also shows a default that was never typed.
                const std::string shown_want =
                    "[" + a.word(1) + ", " + a.word(2) + ", " + a.word(3) + "] ±" + host::str(tol);
                return [o, want, tol, rotation, shown_want](Session& s) {
                    const host::Object& obj = o.resolve(s);
                    if (rotation) {
                        const host::Vec3 have = obj.transform().euler_angles();
                        // The worst axis decides. Angles are compared one by one, not as
                        // orientations: (180, 0, 180) and (0, 180, 0) turn an object the same way,
                        // yet differ here by 180.
                        double off = 0;
                        for (int i = 0; i < 3; ++i) off = std::max(off, angle_off(have[i], want[i]));
                        if (off <= tol) return Check::pass();
                        return Check::fail(shown_want, vec_text(have) + " (off by " +
                                                           host::str(static_cast<float>(off)) + " degrees)");
                    }
                    const host::Vec3 have = obj.transform().position();
                    // The tolerance is the radius of a sphere, not a limit per axis. Being 0.0008
                    // off on two axes gives about 0.00113, which fails the default of 0.001.
                    const double off = host::length(have - want);
                    if (off <= tol) return Check::pass();
                    return Check::fail(shown_want,
                                       vec_text(have) + " (" + host::str(static_cast<float>(off)) + " away)");
                };
            }};
}

const StepRegistrar expect_position_step{pose_step(false)};
const StepRegistrar expect_rotation_step{pose_step(true)};

const StepRegistrar expect_distance_step{
    {.name = "expect distance",
     .usage = "PATH PATH OP D",
     .summary = "the distance between two objects' world positions (OP: == != < <= > >=)",
     .group = "Expectations",
     .expectation = true,
     .parse = [](Args& a) -> Action {
         a.count(4);
         const ObjectName from = a.object(0), to = a.object(1);
         auto op = parse_compare_op(a.word(2));
         // The empty result is tested first because the last test dereferences it. A quoted
         // operator is refused, and so is match, which parses as an operator but is not among the
         // numeric comparisons offered.
         if (!op || a[2].quoted || *op == CompareOp::match)
             a.usage_error("expected ==, !=, <, <=, >, >=, not " + quote(a.word(2)));
         const double d = a.number(3);
         if (d < 0) a.usage_error("a distance is not negative");
         const std::string shown = a.word(3);
         // Both names are resolved when the step runs, so the distance reflects where the objects
         // stand at that moment.
         return [from, to, op = *op, d, shown](Session& s) {
             const host::Vec3 p = from.resolve(s).transform().position();
             const host::Vec3 q = to.resolve(s).transform().position();
             const double have = host::length(q - p);
             return compare_number(have, op, d, host::str(static_cast<float>(have)), shown);
         };
     }}};

std::string shown_text(const host::Object& o) {
    return o.shown() ? "shown" : "hidden";
}

const StepRegistrar expect_gone_step{{.name = "expect gone",
                                      .usage = "PATH",
                                      .summary = "no such object: removed, or never there",
                                      .group = "Expectations",
                                      .expectation = true,
                                      .parse = [](Args& a) -> Action {
                                          a.count(1);
                                          const ObjectName o = a.object(0);
                                          return [o](Session& s) {
                                              // Uses find instead of resolve because a missing
                                              // object is the success case here. An object still
                                              // found but pending removal counts as gone; a hidden
                                              // one does not, and the failure says which state it
                                              // is in.
                                              const host::Object* obj = o.find(s);
                                              if (!obj || obj->pending_removal()) return Check::pass();
                                              return Check::fail(
                                                  "gone", obj->path() + " is there, " + shown_text(*obj));
                                          };
                                      }}};

// `expect count`: shown objects by name, or by a component class they carry.
struct CountOf {
    const host::ClassInfo* cls = nullptr;  // null: by name
    // Filled in both modes, but read only when cls is null.
    std::string name;

    // Returns at the first live component that fits, so an object carrying two of them still
    // counts once. Removed components are skipped.
    bool matches(const host::Object& o) const {
        if (!cls) return o.name() == name;
        for (const auto& c : o.components())
            if (!c->removed() && c->class_info().is_a(*cls)) return true;
        return false;
    }
    std::string what() const {
        return cls ? "shown objects carrying " + cls->name : "shown objects named " + quote(name);
    }
};

const StepRegistrar expect_count_step{
    {.name = "expect count",
     .usage = "NAME|CLASS OP N",
     .summary = "how many shown objects have that name (quoted: always a name) or a component of that class",
     .group = "Expectations",
     .expectation = true,
     .parse = [](Args& a) -> Action {
         a.count(3);
         CountOf what;
         what.name = a.text(0);
         // An unquoted word that the registry does not know leaves cls null and is counted as a
         // name. Quoting skips the lookup, which is how to count objects whose name is also a
         // class.
         if (!a[0].quoted) what.cls = host::Registry::get().find(what.name);
         auto op = parse_compare_op(a.word(1));
         if (!op || a[1].quoted || *op == CompareOp::match)
             a.usage_error("expected ==, !=, <, <=, >, >=, not " + quote(a.word(1)));
         const long long n = a.integer(2);
         if (n < 0) a.usage_error("a count is not negative");
         return [what, op = *op, n](Session& s) {
             // The pointers are used only within this run of the action, with no frame in between
             // that could remove the objects.
             std::vector<const host::Object*> found;
             s.world().for_each_shown_object([&](const host::Object& o) {
                 if (what.matches(o)) found.push_back(&o);
             });
             Check c = compare_number(static_cast<double>(found.size()), op, static_cast<double>(n),
                                      std::to_string(found.size()), std::to_string(n));
             if (c.ok) return c;
             std::string paths;
             // Lists at most five paths to keep the message short: seven matches give ": " and
             // five paths joined by commas, then the ellipsis. With no matches nothing is
             // appended.
             for (std::size_t i = 0; i < found.size() && i < 5; ++i)
                 paths += (i ? ", " : ": ") + found[i]->path();
             if (found.size() > 5) paths += ", …";
             return Check::fail(c.expected + " " + what.what(), c.observed + paths);
         };
     }}};

}  // namespace

}  // namespace moxie::app
