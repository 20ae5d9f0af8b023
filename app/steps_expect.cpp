// Expectations: what the run must show. Each fails with what it expected and what it observed.
#include <algorithm>
#include <cmath>

#include "app/session.h"
#include "app/steps.h"
#include "app/values.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/log.h"
#include "host/ui.h"

namespace moxie::app {

namespace {

// Words the observed side of a failed shown or hidden expectation. The object's own flag is tested
// before its parents, so "hidden" alone normally means the object itself is switched off, and a
// parent is blamed only when the object's own flag is on.
std::string shown_state(const host::Object& o) {
    if (o.shown()) return "shown";
    if (!o.shown_self()) return "hidden";
    // Walks upward from the immediate parent, so the nearest hidden ancestor is the one named even
    // if others above it are hidden too. If none is found, the plain "hidden" below is the
    // fallback.
    for (const host::Object* p = o.parent(); p; p = p->parent())
        if (!p->shown_self()) return "hidden (its parent " + p->path() + " is hidden)";
    return "hidden";
}

// Reads token i as an operator while the step is being parsed. A quoted token is refused even if
// its text spells an operator, so "==" in quotes counts as a value. The dereference at the end
// relies on usage_error not returning.
CompareOp compare_op(const Args& a, std::size_t i) {
    auto op = parse_compare_op(a.word(i));
    if (!op || a[i].quoted) a.usage_error("expected ==, !=, <, <=, >, >= or ~, not " + quote(a.word(i)));
    return *op;
}

// ---- expectations over a list that grows (log lines, plays, addresses): each looks from where the
// previous expectation of its kind left off.

Check expect_log(Session& s, const std::string& line, bool absent) {
    // Shared body of the log and no-log steps. The search compares whole lines for equality,
    // starting at the cursor, and the two outcomes move that cursor differently: a found line
    // moves it just past the match, while a passed absence moves it to the end. A failure leaves
    // it in place.
    const auto& log = host::the_log().entries();
    // A reference into the session, so assigning to from is what carries the position over to the
    // next log or no-log step. A copy here would make each step search the same lines again.
    std::size_t& from = s.cursor("log");
    // Keeps the cursor inside the list if the log is now shorter than when the cursor was stored.
    // The subtraction log.size() - from in the failure message depends on this, as both are
    // unsigned.
    from = std::min(from, log.size());
    for (std::size_t i = from; i < log.size(); ++i) {
        if (log[i].text != line) continue;
        // Finding the line is the failure when absence was expected. The entry's time is
        // multiplied by 1e6 and rounded to a whole number for seconds_text, so 1.25 is passed as
        // 1250000.
        if (absent)
            return Check::fail("no line " + quote(line),
                               "logged at frame " + std::to_string(log[i].frame) + " (time " +
                                   seconds_text(static_cast<std::int64_t>(std::llround(log[i].time * 1e6))) +
                                   ")");
        from = i + 1;
        return Check::pass();
    }
    // The whole window has been searched without a match, so it is consumed. A later log
    // expectation sees only lines logged after this point.
    if (absent) {
        from = log.size();
        return Check::pass();
    }
    std::string seen;
    // Limits the report to the last eight lines of the window. With 20 entries and the cursor at
    // 5, first is 12 and the message still counts 15 other lines; with 10 entries, first stays at
    // 5. Comparing against from + 8 avoids an unsigned wrap when the log has fewer than eight
    // entries.
    const std::size_t first = log.size() > from + 8 ? log.size() - 8 : from;
    for (std::size_t i = first; i < log.size(); ++i) seen += "\n    " + quote(log[i].text);
    return Check::fail("a line " + quote(line),
                       from == log.size() ? std::string("no lines logged since the previous log expectation")
                                          : std::to_string(log.size() - from) + " other line" +
                                                (log.size() - from == 1 ? "" : "s") + ", the last:" + seen);
}

// Returns a copy of the entry, or nullopt when the key is absent, so callers can tell a missing
// entry from one holding zero or an empty string. The entry is found by a linear scan, after
// has_key has ruled out the absent case.
std::optional<host::Prefs::Entry> pref_entry(Session& s, const std::string& key) {
    if (!s.prefs().has_key(key)) return std::nullopt;
    for (auto& e : s.prefs().entries())
        if (e.key == key) return e;
    return std::nullopt;
}

const char* type_name(host::Prefs::Type t) {
    switch (t) {
        case host::Prefs::Type::Int:
            return "int";
        case host::Prefs::Type::Float:
            return "float";
        case host::Prefs::Type::String:
            return "string";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

const StepRegistrar expect_text_step{{.name = "expect text",
                                      .usage = "PATH [OP] \"TEXT\"",
                                      .summary = "the text shown by the object's Text (or input field)",
                                      .group = "Expectations",
                                      .expectation = true,
                                      .parse = [](Args& a) -> Action {
                                          a.count(2, 3);
                                          // Parsing has no session, so the name is only stored
                                          // here and is resolved each time the returned action
                                          // runs. The object therefore need not exist when the
                                          // step is parsed.
                                          const ObjectName o = a.object(0);
                                          const CompareOp op =
                                              a.size() == 3 ? compare_op(a, 1) : CompareOp::eq;
                                          // The value is the last token in both forms: index 1 in
                                          // PATH "TEXT", index 2 in PATH OP "TEXT". Without an
                                          // operator the comparison is equality.
                                          const Token want = a[a.size() - 1];
                                          check_expected(op, want);
                                          return [o, op, want](Session& s) {
                                              host::Object& obj = o.resolve(s);
                                              // Text is looked up first, so an object carrying
                                              // both components is judged by its Text. Having
                                              // neither raises a StepError instead of a failed
                                              // check, because there is no observed text to
                                              // report.
                                              if (const auto* t = obj.get_component<host::Text>())
                                                  return compare_text(t->text, op, want.text);
                                              if (const auto* f = obj.get_component<host::InputField>())
                                                  return compare_text(f->text(), op, want.text);
                                              throw StepError(obj.path() + " has no Text or InputField");
                                          };
                                      }}};

const StepRegistrar expect_pref_step{
    {.name = "expect pref",
     .usage = "int|float|string KEY OP VALUE",
     .summary = "a profile entry (OP: == != < <= > >= ~)",
     .group = "Expectations",
     .expectation = true,
     .parse = [](Args& a) -> Action {
         a.count(4);
         // The position in this list is stored, not the word: 0 for int, 1 for float, 2 for
         // string. The tests against 2 below and the cast to Prefs::Type in the action both depend
         // on this order.
         const std::size_t type = a.choice(0, {"int", "float", "string"});
         const std::string key = a.text(1);
         const CompareOp op = compare_op(a, 2);
         const Token want = a[3];
         check_expected(op, want);
         // Numeric types need a numeric value, except with ~, where the value stays text. This
         // check is what allows the action to dereference parse_number without testing it again.
         if (type != 2 && op != CompareOp::match && !parse_number(want.text))
             a.usage_error(quote(want.text) + " is not a number");
         return [type, key, op, want](Session& s) {
             auto e = pref_entry(s, key);
             // Relies on Prefs::Type numbering Int, Float and String in the same order as the
             // choice list above; reordering either one would make the step look for the wrong
             // type.
             const auto t = static_cast<host::Prefs::Type>(type);
             // Equality is left out of the wording: a check of int == 5 reads "int 5", while >=
             // gives "int >= 5". Strings and ~ values are quoted, plain numbers are shown as
             // typed.
             const std::string expected =
                 std::string(type_name(t)) + " " +
                 (op == CompareOp::eq ? "" : std::string(compare_op_text(op)) + " ") +
                 (type == 2 || op == CompareOp::match ? quote(want.text) : want.text);
             // A missing entry fails under every operator, != included: "not 5" still requires the
             // entry to exist. The step for asserting absence is expect no-pref.
             if (!e) return Check::fail(expected, "no entry " + quote(key));
             // The stored type must match before values are compared, with no conversion between
             // them. A float entry holding 5 fails an expectation of int 5, and the message gives
             // the type and value found.
             if (e->type != t) {
                 const std::string v = e->type == host::Prefs::Type::Int     ? std::to_string(e->i)
                                       : e->type == host::Prefs::Type::Float ? host::str(e->f)
                                                                             : quote(e->s);
                 return Check::fail(expected, std::string("a ") + type_name(e->type) + " " + v);
             }
             if (t == host::Prefs::Type::String) return compare_text(e->s, op, want.text);
             const double have = t == host::Prefs::Type::Int ? e->i : e->f;
             const std::string shown = t == host::Prefs::Type::Int ? std::to_string(e->i) : host::str(e->f);
             // With ~ the value may not be a number, so parse_number could be empty and must not
             // be dereferenced. Zero fills the numeric argument, and the wanted text is passed
             // alongside the printed form of the entry.
             if (op == CompareOp::match) return compare_number(have, op, 0, shown, want.text);
             return compare_number(have, op, *parse_number(want.text), shown, want.text);
         };
     }}};

const StepRegistrar expect_no_pref_step{
    {.name = "expect no-pref",
     .usage = "KEY",
     .summary = "the profile has no entry KEY",
     .group = "Expectations",
     .expectation = true,
     .parse = [](Args& a) -> Action {
         a.count(1);
         const std::string key = a.text(0);
         return [key](Session& s) {
             // The entry's type plays no part in the decision: an entry of any type under this key
             // fails, and its type and value are put in the message.
             auto e = pref_entry(s, key);
             if (!e) return Check::pass();
             const std::string v = e->type == host::Prefs::Type::Int     ? std::to_string(e->i)
                                   : e->type == host::Prefs::Type::Float ? host::str(e->f)
                                                                         : quote(e->s);
             return Check::fail("no entry " + quote(key), std::string("a ") + type_name(e->type) + " " + v);
         };
     }}};

const StepRegistrar expect_field_step{{.name = "expect field",
                                       .usage = "[PATH] CLASS.FIELD|CLASS::NAME OP VALUE",
                                       .summary = "a registered field, or a class-level slot or value "
                                                  "(FIELD and NAME may go on with [N] and .name)",
                                       .group = "Expectations",
                                       .expectation = true,
                                       .parse = [](Args& a) -> Action {
                                           // Bounds the token count before a[0] is inspected, then
                                           // the class-level branch narrows it to exactly three,
                                           // since that form takes no PATH.
                                           a.count(3, 4);
                                           if (looks_like_class_static(a[0])) {
                                               a.count(3);
                                               const ClassStatic cs = parse_class_static(a[0]);
                                               const CompareOp op = compare_op(a, 1);
                                               const Token want = a[2];
                                               check_expected(op, want);
                                               return [cs, op, want](Session& s) {
                                                   // The slot is located when the action runs, so the
                                                   // value compared is the one held at that moment and
                                                   // not at parse time.
                                                   return compare_field(s, locate_static(cs), op, want);
                                               };
                                           }
                                           const ComponentTarget t = ComponentTarget::parse(a, 2);
                                           // Counting from the end covers both forms: with three
                                           // tokens the operator is at 1 and the value at 2, with
                                           // a leading PATH they are at 2 and 3.
                                           const CompareOp op = compare_op(a, a.size() - 2);
                                           const Token want = a[a.size() - 1];
                                           check_expected(op, want);
                                           return [t, op, want](Session& s) {
                                               host::Component& c = t.resolve(s);
                                               return compare_field(s, locate(c, t.member.member), op, want);
                                           };
                                       }}};

const StepRegistrar expect_scene_step{{.name = "expect scene",
                                       .usage = "NAME",
                                       .summary = "the active scene",
                                       .group = "Expectations",
                                       .expectation = true,
                                       .parse = [](Args& a) -> Action {
                                           a.count(1);
                                           const std::string name = a.text(0);
                                           return [name](Session& s) {
                                               const std::string& have = s.world().active_scene_name();
                                               if (have == name) return Check::pass();
                                               // An empty active name is spelled out as "(no
                                               // scene)" so that the failure does not end in a
                                               // blank.
                                               return Check::fail(name, have.empty() ? "(no scene)" : have);
                                           };
                                       }}};

// `CLIP [on PATH]`, shared by the played and not-played expectations.
struct PlayQuery {
    std::string clip;
    // Unset means a play from any source counts.
    std::optional<ObjectName> on;

    static PlayQuery parse(Args& a) {
        a.count(1, 3);
        // Two tokens can only be an incomplete query, such as a clip followed by "on" without a
        // path, so they are refused, as are three tokens whose middle word is not "on".
        if (a.size() == 2 || (a.size() == 3 && a.word(1) != "on")) a.usage_error("expected: CLIP on PATH");
        PlayQuery q{a.text(0), std::nullopt};
        if (a.size() == 3) q.on = a.object(2);
        return q;
    }

    // Takes the path the caller has already resolved, so messages show the object's actual path.
    // The argument is ignored when the query names no object.
    std::string describe(const std::string& path) const {
        return quote(clip) + (on ? " on " + path : std::string());
    }

    // The first matching play in the session's played window, or none; `path` is the resolved object.
    static const host::PlayRecord* find(const std::vector<host::PlayRecord>& plays, std::size_t& from,
                                        const std::string& clip, const std::string& path) {
        // Clamps the caller's variable but does not move it past a match; that is left to the
        // caller. An empty path matches every source. The returned pointer points into plays, so
        // it is usable only while that vector is unchanged.
        from = std::min(from, plays.size());
        for (std::size_t i = from; i < plays.size(); ++i)
            if (plays[i].clip == clip && (path.empty() || plays[i].source_path == path)) return &plays[i];
        return nullptr;
    }
};

const StepRegistrar expect_played_step{
    {.name = "expect played",
     .usage = "CLIP [on PATH]",
     .summary = "the clip played (on the object) since the previous played expectation",
     .group = "Expectations",
     .expectation = true,
     .parse = [](Args& a) -> Action {
         // The query is parsed in the capture initializer, so usage errors arise while the step is
         // parsed and the action holds its own copy.
         return [q = PlayQuery::parse(a)](Session& s) {
             const std::string path = q.on ? q.on->resolve(s).path() : std::string();
             std::size_t& from = s.cursor("played");
             const auto* audio = s.world().service<host::AudioService>();
             if (!audio) return Check::fail(q.describe(path), "nothing has played");
             const auto& plays = audio->plays();
             if (const host::PlayRecord* hit = PlayQuery::find(plays, from, q.clip, path)) {
                 // The pointer's distance from the start of the vector is its index, so a hit at
                 // index 4 sets the cursor to 5. One play cannot satisfy two expectations, and if
                 // A played before B, expecting B first puts A out of reach.
                 from = static_cast<std::size_t>(hit - plays.data()) + 1;
                 return Check::pass();
             }
             // The cursor stays put on failure. Every play left in the window is listed, whatever
             // its clip or source, which shows a right clip played on the wrong object.
             std::string seen;
             for (std::size_t i = from; i < plays.size(); ++i)
                 seen += (seen.empty() ? "" : ", ") + quote(plays[i].clip) + " on " +
                         std::string(plays[i].source_path);
             return Check::fail(q.describe(path), seen.empty()
                                                      ? "nothing played since the previous played expectation"
                                                      : "played: " + seen);
         };
     }}};

const StepRegistrar expect_not_played_step{
    {.name = "expect not-played",
     .usage = "CLIP [on PATH]",
     .summary = "the clip has not played (on the object) since the previous `expect played`",
     .group = "Expectations",
     .expectation = true,
     .parse = [](Args& a) -> Action {
         return [q = PlayQuery::parse(a)](Session& s) {
             const std::string path = q.on ? q.on->resolve(s).path() : std::string();
             // Only a played expectation moves the window on: a not-played one checks it and leaves it.
             std::size_t from = s.cursor("played");
             const auto* audio = s.world().service<host::AudioService>();
             // Without an audio service there are no recorded plays, so absence holds; the same
             // condition fails expect played.
             if (!audio) return Check::pass();
             if (const host::PlayRecord* hit = PlayQuery::find(audio->plays(), from, q.clip, path))
                 return Check::fail("no play of " + q.describe(path),
                                    "played on " + std::string(hit->source_path) + " at frame " +
                                        std::to_string(hit->frame));
             return Check::pass();
         };
     }}};

const StepRegistrar expect_quality_step{{.name = "expect quality",
                                         .usage = "OP N",
                                         .summary = "the engine's quality level",
                                         .group = "Expectations",
                                         .expectation = true,
                                         .parse = [](Args& a) -> Action {
                                             a.count(2);
                                             const CompareOp op = compare_op(a, 0);
                                             const long long n = a.integer(1);
                                             // Keeps the number as it was typed for the failure
                                             // message, while the parsed value is used for the
                                             // comparison.
                                             const std::string shown = a.word(1);
                                             return [op, n, shown](Session& s) {
                                                 const int have = s.world().app().quality_level;
                                                 return compare_number(have, op, static_cast<double>(n),
                                                                       std::to_string(have), shown);
                                             };
                                         }}};

const StepRegistrar expect_orientation_step{{.name = "expect orientation",
                                             .usage = "NAME",
                                             .summary = "the screen orientation (Portrait, LandscapeLeft, …)",
                                             .group = "Expectations",
                                             .expectation = true,
                                             .parse = [](Args& a) -> Action {
                                                 a.count(1);
                                                 const std::string want = a.text(0);
                                                 return [want](Session& s) {
                                                     const std::string& have = s.world().app().orientation;
                                                     // An exact, case-sensitive comparison. Names are not
                                                     // checked against a list when parsed, so a
                                                     // misspelled orientation shows up as a failed
                                                     // expectation and not as a usage error.
                                                     if (have == want) return Check::pass();
                                                     return Check::fail(want, have);
                                                 };
                                             }}};

const StepRegistrar expect_timescale_step{{.name = "expect timescale",
                                           .usage = "OP V",
                                           .summary = "the time scale",
                                           .group = "Expectations",
                                           .expectation = true,
                                           .parse = [](Args& a) -> Action {
                                               a.count(2);
                                               const CompareOp op = compare_op(a, 0);
                                               const double v = a.number(1);
                                               const std::string shown_v = a.word(1);
                                               return [op, v, shown_v](Session& s) {
                                                   // Reads the scale in force when the step runs;
                                                   // earlier values are not remembered.
                                                   const float have = s.world().time_scale();
                                                   return compare_number(have, op, v, host::str(have),
                                                                         shown_v);
                                               };
                                           }}};

const StepRegistrar expect_url_step{
    {.name = "expect url",
     .usage = "\"ADDRESS\"",
     .summary = "the game opened the address since the previous url expectation",
     .group = "Expectations",
     .expectation = true,
     .parse = [](Args& a) -> Action {
         a.count(1);
         const std::string url = a.text(0);
         return [url](Session& s) {
             const auto& urls = s.world().app().opened_urls;
             // Uses its own cursor, so url expectations do not disturb the log or played windows.
             // As with the log, a match consumes the address and any opened before it, and a
             // failure consumes nothing.
             std::size_t& from = s.cursor("url");
             from = std::min(from, urls.size());
             for (std::size_t i = from; i < urls.size(); ++i)
                 if (urls[i] == url) {
                     from = i + 1;
                     return Check::pass();
                 }
             std::string seen;
             for (std::size_t i = from; i < urls.size(); ++i)
                 seen += (seen.empty() ? "" : ", ") + quote(urls[i]);
             // "no address opened" refers to the window only: addresses consumed by earlier url
             // expectations are not listed, even though the game did open them.
             return Check::fail(quote(url), seen.empty() ? "no address opened" : "opened " + seen);
         };
     }}};

const StepRegistrar expect_quit_step{{.name = "expect quit",
                                      .usage = "",
                                      .summary = "the game asked to quit",
                                      .group = "Expectations",
                                      .expectation = true,
                                      .parse = [](Args& a) -> Action {
                                          a.count(0);
                                          return [](Session& s) {
                                              // Tests a state and not a growing list, so no cursor
                                              // is involved.
                                              if (s.world().quit_requested()) return Check::pass();
                                              return Check::fail("a quit request", "the game is running");
                                          };
                                      }}};

// Builds both visibility steps from one flag. The test uses the effective state, so expect hidden
// passes for an object whose own flag is on if a parent is hidden, and expect shown needs the
// whole chain to be on.
StepDef shown_step(bool shown) {
    return {.name = shown ? "expect shown" : "expect hidden",
            .usage = "PATH",
            .summary = shown ? "the object and every parent are shown" : "the object or a parent is hidden",
            .group = "Expectations",
            .expectation = true,
            .parse = [shown](Args& a) -> Action {
                a.count(1);
                const ObjectName o = a.object(0);
                return [o, shown](Session& s) {
                    const host::Object& obj = o.resolve(s);
                    if (obj.shown() == shown) return Check::pass();
                    return Check::fail(shown ? "shown" : "hidden", shown_state(obj));
                };
            }};
}

const StepRegistrar expect_shown_step{shown_step(true)};
const StepRegistrar expect_hidden_step{shown_step(false)};

// Builds both log steps, which share one cursor through expect_log, so their order matters. If B
// is already logged, a passing expect no-log "A" moves the cursor past it, and a following expect
// log "B" fails; put the expectation for B first.
StepDef log_step(bool absent) {
    return {.name = absent ? "expect no-log" : "expect log",
            .usage = "\"LINE\"",
            .summary = absent ? "no such line since the previous log expectation"
                              : "the line was logged since the previous log expectation",
            .group = "Expectations",
            .expectation = true,
            .parse = [absent](Args& a) -> Action {
                a.count(1);
                const std::string line = a.text(0);
                return [line, absent](Session& s) { return expect_log(s, line, absent); };
            }};
}

const StepRegistrar expect_log_step{log_step(false)};
const StepRegistrar expect_no_log_step{log_step(true)};

}  // namespace

}  // namespace moxie::app
