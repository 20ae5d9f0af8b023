// The step language run in-process against a probe component that reads input, contacts and device
// state into fields, and whose operations log, open addresses and quit: what the host's own widgets
// cannot show.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "app/run.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/snapshot.h"
#include "app/text.h"
#include "host/Component.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/input.h"
#include "host/log.h"
#include "host/physics.h"
#include "moxie_process.h"

namespace runner_test {

// Comparisons in a scenario go by the number: Guard is 2, so "mode > Spawn" holds, and setting the
// field to 1 reads back as Spawn.
enum class ProbeMode { Idle, Spawn, Guard };
// The names stand in the order of the enumerators; a value added in one place has to be added at
// the same position in the other.
HOST_ENUM(ProbeMode, "Idle", "Spawn", "Guard")

struct ProbeLevel {
    // The defaults fill in what a JSON record leaves out when a whole list is set: {kills: 2} as a
    // new element has an empty name.
    int kills = 0;
    std::string name;
    HOST_RECORD_DECL
};

// The component under test. Its fields fall in three groups: plain values of each kind for set and
// expect, counters that on_frame and the contact callbacks fill, and launched, which shows when
// class-level state starts again. Its operations are the targets of call steps. The scene places
// three of them, on /Probe, /Other and the hidden /Shelf.
class RunnerProbe : public host::Behaviour {
    HOST_COMPONENT(RunnerProbe, host::Behaviour)
public:
    // The tests rely on these starting values: a failed "count == 2" has to report "observed: 0",
    // and /Probe keeps the label "probe" because the scene gives it no other.
    int count = 0;
    float speed = 1.5f;
    bool flag = false;
    std::string label = "probe";
    host::Vec3 offset;
    host::Color tint;
    ProbeMode mode = ProbeMode::Idle;
    host::Ref<host::Object> target;
    host::Ref<RunnerProbe> peer;
    std::vector<host::Ref<host::Object>> screens;
    std::vector<ProbeLevel> levels;
    // Filled one entry at a time with FIELD.KEY; a step that sets the whole map is refused, unlike
    // the lists above.
    std::map<std::string, int> table;
    // What the probe saw, as fields a scenario can read.
    int fireDowns = 0, fireUps = 0, fireFrames = 0, backs = 0, touches = 0, contacts = 0, exits = 0,
        memory = 0;
    // Starts true, so "device offline" followed by a frame is a visible change.
    bool online = true;
    host::Vec2 move;
    float touchX = 0;
    int roll = 0;
    // Which probe of the run this is: a class-level count that a new run starts again.
    int launched = 0;
    // Shared by the probes of a run. It counts on through a scene load but is back at zero after a
    // restart, which the restart test tells apart through launched.
    static host::ClassValue<int> launches;

    // In the probe scene /Probe takes 1 and /Other 2; the probe on hidden /Shelf takes no number.
    // Loading the scene a second time therefore gives /Probe 3.
    void on_create() override { launched = ++launches.mut(); }

    // Copies the frame's input into fields, so a step that changes input or device state is seen
    // here only once a frame has run. key_down and key_up count the frames of a press and a
    // release, while key counts each frame the key is held.
    void on_frame() override {
        auto& in = host::input();
        fireDowns += in.key_down("Fire") ? 1 : 0;
        fireUps += in.key_up("Fire") ? 1 : 0;
        fireFrames += in.key("Fire") ? 1 : 0;
        backs += in.back() ? 1 : 0;
        move = in.axis2("Move");
        touches = in.touch_count();
        // There may be no touch at index 0; touchX then keeps the last position seen, even after
        // the finger is lifted.
        if (const host::Touch* t = in.touch(0)) touchX = t->position.x;
        memory = host::app::state().device_memory_mb;
        online = host::app::state().internet_reachable;
    }
    // Counts rather than sets a flag, so that a contact delivered twice would show.
    void on_trigger_enter(host::Collider&) override { ++contacts; }
    void on_trigger_exit(host::Collider&) override { ++exits; }

    void Say(std::string s) { host::log(s); }
    void Visit(std::string url) { host::app::open_url(url); }
    void Leave() { host::app::quit(); }
    // Takes one argument of each basic kind and joins them in order, so a swapped or badly
    // converted argument shows in the label: 3, 2.5, true and "x y" give "3/2.5/True/x y".
    void Mix(int i, float f, bool b, std::string s) { label = host::cat(i, "/", f, "/", b, "/", s); }
    void SetMode(ProbeMode m) { mode = m; }
    void Aim(host::Object* o) { target = o; }
    void Link(RunnerProbe* p) { peer = p; }
    void Add(int n) { count += n; }
    // The overload multiplies so that the result tells which one ran: Add 4 and then Add 2 3 leave
    // 4 + 6 = 10.
    void Add(int a, int b) { count += a * b; }
    // The result is not negative, which the seed test uses to make a comparison with -1 fail.
    void Roll() { roll = host::random::range(0, 1000000); }
    // The operation is named by a string, so renaming ShowTarget means changing this text and the
    // registration as well. The delay is in scaled time and does not run out at time scale 0.
    void ShowLater(float s) { invoke("ShowTarget", s); }
    void ShowTarget() {
        // The reference may be null, for instance after "set RunnerProbe.target null".
        if (host::Object* t = target.get()) t->set_shown(true);
    }
    // Hidden at the start of the next frame, before that frame's input is delivered.
    void HideSoon(host::Object* o) {
        // The task holds a reference instead of the raw pointer, and looks the object up again
        // when it runs, as the object may be gone by then.
        host::post_to_main([r = host::Ref<host::Object>(o)] {
            if (host::Object* x = r.get()) x->set_shown(false);
        });
    }
    void SpawnLater(float s) { invoke("Spawn", s); }
    // The new object becomes a child of the probe's own object, so steps reach it as /Probe/Late
    // or by the bare name Late.
    void Spawn() { host::create_object("Late", &object()); }
    // Keeper outlives a scene load, but a restart has to remove it.
    void Keep() { host::keep_across_loads(host::create_object("Keeper")); }
    // Writes to the profile, the one thing a restart is expected to carry over from the game.
    void Save(int v) { host::prefs().set_int("saved", v); }
};

host::ClassValue<int> RunnerProbe::launches;

// These names are the keys of the JSON records in the scene and in set steps, and the ones that a
// misspelt field is compared with for a suggestion.
HOST_RECORD(ProbeLevel) {
    r.field<&ProbeLevel::kills>("kills");
    r.field<&ProbeLevel::name>("name");
}

// Steps find fields and operations by the strings given here, not by the C++ names. A new member
// of the probe needs a line here before a scenario can use it.
HOST_REGISTER(RunnerProbe) {
    r.field<&RunnerProbe::count>("count");
    r.field<&RunnerProbe::speed>("speed");
    r.field<&RunnerProbe::flag>("flag");
    r.field<&RunnerProbe::label>("label");
    r.field<&RunnerProbe::offset>("offset");
    r.field<&RunnerProbe::tint>("tint");
    r.field<&RunnerProbe::mode>("mode");
    r.field<&RunnerProbe::target>("target");
    r.field<&RunnerProbe::peer>("peer");
    r.field<&RunnerProbe::screens>("screens");
    r.field<&RunnerProbe::levels>("levels");
    r.field<&RunnerProbe::table>("table");
    r.field<&RunnerProbe::fireDowns>("fireDowns");
    r.field<&RunnerProbe::fireUps>("fireUps");
    r.field<&RunnerProbe::fireFrames>("fireFrames");
    r.field<&RunnerProbe::backs>("backs");
    r.field<&RunnerProbe::touches>("touches");
    r.field<&RunnerProbe::touchX>("touchX");
    r.field<&RunnerProbe::contacts>("contacts");
    r.field<&RunnerProbe::exits>("exits");
    r.field<&RunnerProbe::memory>("memory");
    r.field<&RunnerProbe::online>("online");
    r.field<&RunnerProbe::move>("move");
    r.field<&RunnerProbe::roll>("roll");
    r.field<&RunnerProbe::launched>("launched");
    r.op<&RunnerProbe::Say>("Say");
    r.op<&RunnerProbe::Visit>("Visit");
    r.op<&RunnerProbe::Leave>("Leave");
    r.op<&RunnerProbe::Mix>("Mix");
    r.op<&RunnerProbe::SetMode>("SetMode");
    r.op<&RunnerProbe::Aim>("Aim");
    r.op<&RunnerProbe::Link>("Link");
    // The cast picks one of the two overloads, whose address alone would be ambiguous. Both are
    // registered as "Add", and a call chooses between them by its arguments.
    r.op<static_cast<void (RunnerProbe::*)(int)>(&RunnerProbe::Add)>("Add");
    r.op<static_cast<void (RunnerProbe::*)(int, int)>(&RunnerProbe::Add)>("Add");
    r.op<&RunnerProbe::Roll>("Roll");
    r.op<&RunnerProbe::ShowLater>("ShowLater");
    r.op<&RunnerProbe::ShowTarget>("ShowTarget");
    r.op<&RunnerProbe::SpawnLater>("SpawnLater");
    r.op<&RunnerProbe::HideSoon>("HideSoon");
    r.op<&RunnerProbe::Spawn>("Spawn");
    r.op<&RunnerProbe::Keep>("Keep");
    r.op<&RunnerProbe::Save>("Save");
}

// Each object is there for some test. Door, Map and Shelf start hidden. Copy exists twice, once
// shown and once hidden, so the name alone is ambiguous for some steps. Other stands 50 units from
// Probe, far outside their radii of 0.5, so contacts between them come from steps. Turned has
// negative angles, which read back as 350 and 270. Changing an object or its order can break path,
// count and distance checks below.
const char* kScene = R"({
  "name": "ProbeScene",
  "assets": {"clips": {"beep": {"length": 0.2}, "hum": {"length": 1.0}}},
  "objects": [
    {"name": "Probe", "components": [
      {"type": "RunnerProbe", "target": "/Door", "peer": "/Other", "screens": ["/Home", "/Map"],
       "levels": [{"kills": 3, "name": "first"}, {"kills": 5, "name": "second"}]},
      {"type": "SphereCollider", "radius": 0.5, "isTrigger": true},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
    {"name": "Other", "position": [50, 0, 0], "components": [
      {"type": "RunnerProbe", "label": "other"}, {"type": "SphereCollider", "radius": 0.5}]},
    {"name": "Door", "shown": false},
    {"name": "Home"},
    {"name": "Map", "shown": false},
    {"name": "Shelf", "shown": false, "components": [{"type": "RunnerProbe", "label": "shelved"}]},
    {"name": "BtnGo", "components": [{"type": "Text", "text": "Go"}, {"type": "Button"}]},
    {"name": "Turned", "position": [1, 2, 3], "rotation": [-10, -90, 0], "components": [
      {"type": "Animator", "defaultState": "Idle", "bools": {"Run": true}, "ints": {"Ammo": 6},
       "triggers": {"Fire": false}, "states": {"Idle": {"length": 1, "loop": true}}},
      {"type": "AudioSource", "clip": "beep", "playOnAwake": false}]},
    {"name": "Copy", "components": [{"type": "AudioSource", "clip": "hum", "playOnAwake": false}]},
    {"name": "Copy", "shown": false}
  ]
})";

// A step added from outside the runner, the way a stand-in adds its controls.
const moxie::app::StepRegistrar probe_bump{
    {.name = "probe bump",
     .usage = "N",
     .summary = "add N to the probe's count",
     .group = "Stand-ins",
     .parse = [](moxie::app::Args& a) -> moxie::app::Action {
         // Arguments are checked while the scenario is being parsed, so "probe bump x" ends with
         // code 3 and the usage line. The returned action keeps the parsed number and runs later,
         // when its step is reached.
         a.count(1);
         const long long n = a.integer(0);
         return [n](moxie::app::Session& s) {
             auto* p = static_cast<RunnerProbe*>(s.world().find_object_of_type(RunnerProbe::static_class()));
             // A StepError ends the scenario as an error (code 3), which is different from an
             // expectation that does not hold (code 1).
             if (!p) throw moxie::app::StepError("no probe");
             p->count += static_cast<int>(n);
             return moxie::app::Check::pass();
         };
     }}};

using moxie::app::RunConfig;
using moxie::app::ScenarioResult;

// Each test gets a fixture of its own, with a fresh folder that holds the probe scene. run
// executes a scenario text in-process, while passes and ends judge its result; every call to them
// is a separate scenario, so nothing set in one is left for the next.
class Runner : public testing::Test {
protected:
    Runner() { dir_.write("probe.json", kScene); }

    // Runs the steps after loading the probe scene.
    ScenarioResult run(const std::string& steps, std::uint64_t seed = 1) {
        // The seed is explicit and defaults to 1, so two runs of the same steps draw the same
        // random numbers.
        RunConfig cfg;
        cfg.data_dir = MOXIE_DATA_DIR;
        cfg.seed = seed;
        // Several scenarios can run in one test; without this their output would pile up.
        out_.str("");
        return moxie::app::run_scenario_text("load-file probe.json\n" + steps, dir_.file("test.txt"), cfg,
                                             out_);
    }
    void passes(const std::string& steps) {
        const ScenarioResult r = run(steps);
        EXPECT_EQ(r.code, 0) << r.message;
    }
    // The scenario ends with this exit code and a message holding `part`.
    void ends(const std::string& steps, int code, const std::string& part) {
        // Code 1 is an expectation that did not hold and code 3 a step that could not be read or
        // carried out. The message is matched in part, so a test can leave out the position before
        // it.
        const ScenarioResult r = run(steps);
        EXPECT_EQ(r.code, code) << r.message;
        EXPECT_NE(r.message.find(part), std::string::npos) << "message:\n"
                                                           << r.message << "\nwanted: " << part;
    }

    // Removed with the fixture, along with the scene file and whatever a test wrote there.
    moxie::test::TempDir dir_;
    std::ostringstream out_;
};

TEST(Tokenizer, WordsQuotesBracketsAndComments) {
    // A case with an error text expects tokenize to fail; its words are then not compared.
    struct Case {
        std::string line;
        std::vector<std::string> words;
        std::string error;
    };
    // Columns count from 1 and point at the cause: in the line with the open string the quote is
    // character 6, in the unclosed list the bracket is character 9. A # starts a comment only at
    // the start of a word, so a#b stays whole. Escaped quotes and \n are converted, but \. keeps
    // its backslash for regular expressions, and @"Play" keeps its quotes, which mark it as a
    // label.
    const std::vector<Case> cases = {
        {"press \"Play now\"  # the big one", {"press", "Play now"}, ""},
        {"set A.b [1, 2, 3]", {"set", "A.b", "[1, 2, 3]"}, ""},
        {"echo \"say \\\"hi\\\"\\n\"", {"echo", "say \"hi\"\n"}, ""},
        {"expect text X ~ \"^a\\.b$\"", {"expect", "text", "X", "~", "^a\\.b$"}, ""},
        {"call A.B @\"Play\" 3", {"call", "A.B", "@\"Play\"", "3"}, ""},
        {"# only a comment", {}, ""},
        {"a#b c", {"a#b", "c"}, ""},
        {"echo \"open", {}, "column 6: unterminated string"},
        {"set A.b [1, 2", {}, "column 9: unclosed bracket"},
        {"echo \"a\"b", {}, "column 9: expected a space after the closing quote"},
    };
    for (const auto& c : cases) {
        std::vector<moxie::app::Token> t;
        std::string err;
        const bool ok = moxie::app::tokenize(c.line, t, err);
        EXPECT_EQ(ok, c.error.empty()) << c.line;
        EXPECT_EQ(err, c.error) << c.line;
        if (!ok) continue;
        std::vector<std::string> words;
        for (const auto& w : t) words.push_back(w.text);
        EXPECT_EQ(words, c.words) << c.line;
    }
    // Quoting what the tokenizer reads gives the same string back.
    for (const std::string s : {"", "plain", "with \"quotes\" and \\ and\nlines\t."}) {
        std::vector<moxie::app::Token> t;
        std::string err;
        // quote has to escape quotes, backslashes, newlines and tabs in a form that tokenize turns
        // back, as in the last string of the list.
        ASSERT_TRUE(moxie::app::tokenize(moxie::app::quote(s), t, err));
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].text, s);
    }
}

TEST(Parser, EveryFaultIsReportedWithItsLine) {
    std::vector<std::string> errors;
    // Parsing goes on after a bad line, so one call reports all six faults and still returns the
    // two good steps. No scene is loaded here: field names and argument counts are checked against
    // the registered classes alone.
    const auto sc = moxie::app::parse_scenario(
        "wait 1s\n"
        "\n"
        "expect shown /A within 2s\n"
        "wiat 1s\n"
        "expect field RunnerProbe.cuont == 1\n"
        "frames -1\n"
        "call RunnerProbe.Add 1 2 3\n"
        "expect text /A \"x\" within soon\n"
        "press\n",
        "s.txt", errors);
    // An assertion, not an expectation, because the lines below index into the list.
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0],
              "s.txt:4: unknown step \"wiat\" (did you mean \"wait\"?) (moxie help steps lists them)");
    EXPECT_EQ(errors[1], "s.txt:5: RunnerProbe has no field \"cuont\" (did you mean \"count\"?)");
    EXPECT_EQ(errors[2], "s.txt:6: a number of frames is not negative (usage: frames N)");
    // Three arguments fit neither overload, and the message lists both.
    EXPECT_EQ(errors[3], "s.txt:7: RunnerProbe.Add takes Add(int) or Add(int, int), not 3 arguments");
    EXPECT_EQ(errors[4], "s.txt:8: \"soon\" is not a duration (like 2s, 0.5s or 250ms)");
    EXPECT_EQ(errors[5], "s.txt:9: too few arguments (usage: press PATH|\"Label\")");
    ASSERT_EQ(sc.steps.size(), 2u);
    EXPECT_EQ(sc.steps[1].line, 3);
    EXPECT_DOUBLE_EQ(sc.steps[1].within, 2.0);
    // A negative value marks a step without "within"; a wait of zero could not be told from its
    // absence otherwise.
    EXPECT_LT(sc.steps[0].within, 0.0);
}

TEST_F(Runner, StepsRegisteredElsewhereParseRunAndAreListed) {
    // The step works on the probe a search of the world finds first, and an expectation without a
    // path reads the same one: 3 + 4 = 7.
    passes("probe bump 3\nprobe bump 4\nexpect field RunnerProbe.count == 7\n");
    ends("probe bump x\n", 3, "\"x\" is not a whole number (usage: probe bump N)");
    // A step name may have two words, and the suggestion is made for the whole name.
    ends("probe bmup 1\n", 3, "unknown step \"probe bmup\" (did you mean \"probe bump\"?)");
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(moxie::app::StepRegistry::get().duplicates().empty())
        << "a step name registered twice: " << moxie::app::StepRegistry::get().duplicates().front();
    const std::string help = moxie::app::steps_help();
    const std::size_t group = help.find("\nStand-ins:\n");
    ASSERT_NE(group, std::string::npos);
    // The section ends at the next blank line, or at the end of the text if it is the last group.
    // The search starts after the newline that is part of the match.
    const std::size_t end = help.find("\n\n", group + 1);
    EXPECT_NE(help.substr(group, end == std::string::npos ? std::string::npos : end - group)
                  .find("\n  probe bump N"),
              std::string::npos);
}

TEST_F(Runner, ObjectsThroughReferenceFields) {
    // A class name without a path means the first shown object that has it, here /Probe. The probe
    // on /Shelf is hidden and has to be named by path. References can be followed through further
    // fields, as in peer.label.
    passes(
        "expect shown RunnerProbe.screens[0]\n"
        "expect hidden RunnerProbe.screens[1]\n"
        "expect hidden RunnerProbe.target\n"
        "expect field RunnerProbe.peer == /Other\n"
        "expect field RunnerProbe.peer.label == \"other\"\n"
        "expect field RunnerProbe.levels[1].kills == 5\n"
        "expect field RunnerProbe.levels[0].name == \"first\"\n"
        "expect field /Shelf RunnerProbe.label == \"shelved\"\n");
    // A path that cannot be followed is an error (3) and not a failed expectation (1), even under
    // "expect": there is no object whose visibility could be judged.
    ends("expect shown RunnerProbe.screens[2]\n", 3, "RunnerProbe.screens has 2 elements: no [2]");
    ends("set RunnerProbe.target null\nexpect shown RunnerProbe.target\n", 3,
         "\"RunnerProbe.target\" holds no object (on /Probe)");
    ends("expect shown RunnerProbe.screens\n", 3,
         "is a list of object, not a reference to an object (pick one with [N])");
    ends("expect field RunnerProbe.levels[0].kils == 1\n", 3,
         "ProbeLevel) has no field \"kils\" (did you mean \"kills\"?)");
    ends("expect shown RunnerProbe.count[0]\n", 3,
         "RunnerProbe.count is a int, not a list: it takes no [index]");
    // Both shown probes have to be hidden first; with only /Probe hidden, the bare class name
    // could still find /Other.
    ends(
        "call /Probe Object.SetShown false\ncall /Other Object.SetShown false\nexpect field "
        "RunnerProbe.count == 0\n",
        3, "no shown RunnerProbe in the scene (there is one on hidden /Probe; name it by path)");
}

TEST_F(Runner, FieldsOfEveryKindAreSetAndCompared) {
    // The steps build on one another and cannot be reordered freely. Setting tint with three
    // numbers gives an alpha of 1. Setting one element of levels from a record changes only the
    // fields it names, so kills stays 2 when the name becomes "boss". Setting offset.y to 7 turns
    // [1, -2, 3.5] into [1, 7, 3.5].
    passes(
        "set RunnerProbe.count 41\n"
        "expect field RunnerProbe.count == 41\n"
        "expect field RunnerProbe.count > 40.5\n"
        "set RunnerProbe.speed -0.25\n"
        "expect field RunnerProbe.speed == -0.25\n"
        "expect field RunnerProbe.speed ~ \"^-0\\.25$\"\n"
        "set RunnerProbe.flag true\n"
        "expect field RunnerProbe.flag == true\n"
        "set RunnerProbe.label \"two words\"\n"
        "expect field RunnerProbe.label == \"two words\"\n"
        "expect field RunnerProbe.label ~ \"o w\"\n"
        "set RunnerProbe.offset [1, -2, 3.5]\n"
        "expect field RunnerProbe.offset == [1, -2, 3.5]\n"
        "set RunnerProbe.tint [0.5, 0.25, 1]\n"
        "expect field RunnerProbe.tint == [0.5, 0.25, 1, 1]\n"
        "set RunnerProbe.mode Guard\n"
        "expect field RunnerProbe.mode == Guard\n"
        "expect field RunnerProbe.mode > Spawn\n"
        "set RunnerProbe.mode 1\n"
        "expect field RunnerProbe.mode == Spawn\n"
        "set RunnerProbe.target /Map\n"
        "expect field RunnerProbe.target == Map\n"
        "set RunnerProbe.target @RunnerProbe.screens[0]\n"
        "expect field RunnerProbe.target == /Home\n"
        "set RunnerProbe.peer Shelf\n"
        "expect field RunnerProbe.peer.label == \"shelved\"\n"
        "set RunnerProbe.peer null\n"
        "expect field RunnerProbe.peer == null\n"
        "set RunnerProbe.screens[1] /Door\n"
        "expect field RunnerProbe.screens == [/Home, /Door]\n"
        "set RunnerProbe.levels[1].name \"boss\"\n"
        "expect field RunnerProbe.levels ~ \"kills: 5, name: \\\"boss\\\"\"\n"
        "set RunnerProbe.screens [/Map, \"/Door\", null, @\"Go\"]\n"
        "expect field RunnerProbe.screens == [/Map, /Door, null, /BtnGo]\n"
        "set RunnerProbe.screens []\n"
        "expect field RunnerProbe.screens == []\n"
        "set RunnerProbe.levels [{\"kills\": 7, \"name\": \"a, \\\"b\\\"\"}, {kills: 2}]\n"
        "expect field RunnerProbe.levels[0].name == \"a, \\\"b\\\"\"\n"
        "expect field RunnerProbe.levels[1].kills == 2\n"
        "expect field RunnerProbe.levels[1].name == \"\"\n"
        "set RunnerProbe.levels[1] {\"name\": \"boss\"}\n"
        "expect field RunnerProbe.levels[1] == {kills: 2, name: \"boss\"}\n"
        "set RunnerProbe.table.gold 5\n"
        "expect field RunnerProbe.table.gold == 5\n"
        "set RunnerProbe.table.gold 6\n"
        "expect field RunnerProbe.table ~ \"^\\{\\\"gold\\\": 6\\}$\"\n"
        "set RunnerProbe.offset.y 7\n"
        "expect field RunnerProbe.offset == [1, 7, 3.5]\n"
        "expect field RunnerProbe.offset.z > 3\n"
        "expect field RunnerProbe.tint.a == 1\n");
    // From here each line is a scenario of its own and starts from the scene's values, not from
    // those set above.
    ends("set RunnerProbe.count 1.5\n", 3, "\"1.5\" is not a whole number (the field is a int)");
    ends("set RunnerProbe.mode Sleep\n", 3, "\"Sleep\" is not a ProbeMode");
    ends("set RunnerProbe.offset [1, 2]\n", 3, "\"[1, 2]\" is not [3 numbers]");
    ends("set RunnerProbe.target /Nowhere\n", 3, "no object \"/Nowhere\"");
    ends("set RunnerProbe.peer /Door\n", 3, "/Door has no RunnerProbe");
    ends("set RunnerProbe.levels 3\n", 3,
         "\"3\" is not a JSON list [A, B, ...] (the field is a list of ProbeLevel)");
    // The message leads with the index of the element, so a fault in a long list can be found.
    ends("set RunnerProbe.levels [{\"kils\": 1}]\n", 3,
         "[0]: ProbeLevel has no field \"kils\" (did you mean \"kills\"?)");
    ends("set RunnerProbe.levels[0] {\"kills\": \"many\"}\n", 3, ".kills: \"many\" is not a whole number");
    ends("set RunnerProbe.table {\"gold\": 1}\n", 3,
         "cannot be set from a step (set one entry with FIELD.KEY)");
    ends("expect field RunnerProbe.table.gold == 5\n", 3,
         "RunnerProbe.table has no entry \"gold\" (it is empty)");
    // An entry has to exist before the table can offer a similar key; the case before this one has
    // an empty table and gets no suggestion.
    ends("set RunnerProbe.table.gold 5\nexpect field RunnerProbe.table.glod == 5\n", 3,
         "RunnerProbe.table has no entry \"glod\" (did you mean \"gold\"?) (it has \"gold\")");
    ends("expect field RunnerProbe.offset.w == 0\n", 3,
         "RunnerProbe.offset is a vector3: its parts are .x, .y and .z, not .w");
    ends("expect field RunnerProbe.tint.x == 0\n", 3, "its parts are .r, .g, .b and .a, not .x");
    ends("expect field RunnerProbe.flag < true\n", 3, "a bool field takes ==, != or ~, not <");
    // The field could be read but differs, so this is code 1 with both values, unlike the errors
    // above.
    ends("expect field RunnerProbe.count == 2\n", 1, "expected: 2\n  observed: 0");
    ends("expect field RunnerProbe.label != \"probe\"\n", 1, "expected: != \"probe\"\n  observed: \"probe\"");
}

// What every component has without registering it, and what the animator and the transform hold.
TEST_F(Runner, SwitchesParametersAndPoses) {
    // "key down" runs a frame, in which the switched-off probe on /Other sees nothing and the one
    // on /Probe counts the press. Angles are compared round the circle, so -10 -90 360 equals 350
    // 270 0. After the move, /Other is 2 units from /Turned on x and 2 on z, about 2.83 in all,
    // which is below 2.9.
    passes(
        "expect field /Other RunnerProbe.enabled == true\n"
        "set /Other RunnerProbe.enabled false\n"
        "expect field /Other RunnerProbe.enabled == false\n"
        // Switched off through the component: it no longer gets its frames.
        "key down Fire\n"
        "expect field /Other RunnerProbe.fireDowns == 0\n"
        "expect field /Probe RunnerProbe.fireDowns == 1\n"
        "set /Other RunnerProbe.enabled true\n"
        "expect field /Probe SphereCollider.enabled == true\n"
        "expect field Animator.param.Run == true\n"
        "expect field Animator.param.Ammo == 6\n"
        "expect field Animator.param.Fire == false\n"
        "call Animator.SetTrigger \"Fire\"\n"
        "expect field Animator.param.Fire == true\n"
        "expect field Animator.triggers.Fire == true\n"
        "set Animator.param.Ammo 2\n"
        "expect field Animator.ints.Ammo == 2\n"
        "expect field Animator.state == \"Idle\"\n"
        "expect position /Turned 1 2 3\n"
        "expect position Turned 1.05 2 3 ±0.1\n"
        "expect rotation /Turned 350 270 0\n"
        "expect rotation /Turned -10 -90 360 +-0.001\n"
        "expect distance /Probe /Other == 50\n"
        "expect distance /Other /Turned > 49\n"
        "move /Other 3 2 1\n"
        "expect distance /Turned /Other < 2.9\n"
        "expect position /Other 3 2 1\n");
    ends("expect field Animator.param.Rnu == true\n", 3,
         "the Animator on /Turned has no parameter \"Rnu\" (did you mean \"Run\"?)");
    ends("expect field Animator.param == true\n", 3,
         "Animator.param names one parameter: Animator.param.NAME");
    ends("expect field RunnerProbe.enabled.x == true\n", 3, "RunnerProbe.enabled is a bool: it takes no .x");
    ends("expect field RunnerProbe.enabld == true\n", 3, "(did you mean \"enabled\"?)");
    // Without a tolerance in the step the limit is 0.001. The distance reported is that between
    // the two points: 3.5 - 3 = 0.5.
    ends("expect position /Turned 1 2 3.5\n", 1,
         "expected: [1, 2, 3.5] ±0.001\n  observed: [1, 2, 3] (0.5 away)");
    // The error is measured the short way round: from 350 to 0 is 10 degrees, not 350.
    ends("expect rotation /Turned 0 270 0 ±1\n", 1,
         "expected: [0, 270, 0] ±1\n  observed: [350, 270, 0] (off by 10 degrees)");
    ends("expect distance /Probe /Other < 10\n", 1, "expected: < 10\n  observed: 50");
    // A tolerance needs its sign, so that a stray fourth number is not taken for one.
    ends("expect position /Turned 1 2 3 0.5\n", 3, "expected a tolerance like ±0.01, not \"0.5\"");
    ends("expect distance /Probe /Other ~ 5\n", 3, "expected ==, !=, <, <=, >, >=, not \"~\"");
}

TEST_F(Runner, GoneCountsPlaysAndTheAppState) {
    // Counts cover shown objects, so hiding Late brings its count back to 0. Counting Collider
    // includes the classes derived from it, here the two sphere colliders. The "not-played" steps
    // leave the play of beep to be found, but "expect played" moves past it, which is why the last
    // "not-played beep" holds.
    passes(
        "expect gone /Nowhere\n"
        "expect gone Nobody\n"
        "expect gone \"No such label\"\n"
        "expect gone Late\n"
        "call RunnerProbe.Spawn\n"
        "expect count Late == 1\n"
        "call /Probe/Late Object.SetShown false\n"
        "expect count Late == 0\n"
        "set RunnerProbe.target null\n"
        "expect gone RunnerProbe.target\n"
        // A class name counts objects carrying it; quoted, the word is always a name.
        "expect count RunnerProbe == 2\n"
        "expect count Collider >= 2\n"
        "expect count Copy == 1\n"
        "expect count \"Copy\" < 2\n"
        "expect count AudioSource == 2\n"
        "expect not-played beep\n"
        "call /Turned AudioSource.Play\n"
        "expect not-played hum\n"
        "expect not-played beep on /Copy\n"
        "expect played beep on /Turned\n"
        "expect not-played beep\n"
        "expect quality == 2\n"
        "expect quality < 3\n"
        "expect orientation Portrait\n"
        "expect field /Turned AudioSource.clip == beep\n"
        "expect field /Turned AudioSource.clip == \"beep\"\n"
        "expect field /Turned AudioSource.clip ~ \"^be+p$\"\n"
        "expect field /Turned AudioSource.clip != hum\n"
        "set /Turned AudioSource.clip null\n"
        "expect field /Turned AudioSource.clip == null\n"
        "expect field Animator.state ~ \"^Id\"\n");
    ends("expect gone /Probe\n", 1, "expected: gone\n  observed: /Probe is there, shown");
    // Hidden is not gone: the object still exists, and the message says in which state.
    ends("expect gone Door\n", 1, "observed: /Door is there, hidden");
    // Two objects share the name, and this step does not pick one. "expect count Copy" above
    // accepts the name because it counts the shown ones, here one.
    ends("expect gone Copy\n", 3, "\"Copy\" names 2 objects (/Copy, /Copy): use a path");
    // The observed part lists the objects counted; /Shelf is missing from it because it is hidden.
    ends("expect count RunnerProbe > 2\n", 1,
         "expected: > 2 shown objects carrying RunnerProbe\n  observed: 2: /Probe, /Other");
    ends("expect count \"Late\" == 1\n", 1, "expected: 1 shown objects named \"Late\"\n  observed: 0");
    ends("expect count Late ~ 1\n", 3, "expected ==, !=, <, <=, >, >=, not \"~\"");
    // Neither the load nor the call runs a frame, so the play is dated frame 0.
    ends("call /Turned AudioSource.Play\nexpect not-played beep on /Turned\n", 1,
         "expected: no play of \"beep\" on /Turned\n  observed: played on /Turned at frame 0");
    ends("expect quality >= 3\n", 1, "expected: >= 3\n  observed: 2");
    ends("expect orientation LandscapeLeft\n", 1, "expected: LandscapeLeft\n  observed: Portrait");
    ends("expect field /Turned AudioSource.clip == hum\n", 1, "expected: \"hum\"\n  observed: \"beep\"");
}

// A list set whole is set whole or not at all.
TEST_F(Runner, AListThatDoesNotFitLeavesTheFieldAsItWas) {
    // Drives a Session directly, because a scenario run would end at the step that fails and could
    // not look at the field afterwards.
    moxie::app::SessionOptions so;
    so.data_dir = MOXIE_DATA_DIR;
    std::ostringstream out;
    moxie::app::Session s(so, out);
    ASSERT_TRUE(s.add_scene_file(dir_.file("probe.json"), nullptr));
    ASSERT_TRUE(s.world().load_scene_now("ProbeScene"));
    // The result is dereferenced at once, so the lines given here have to be ones that parse.
    auto step = [&](const std::string& line) { return *moxie::app::parse_step(line, 1, dir_.path); };
    // /Map would fit and /Nowhere does not exist. Storing elements as they are read would leave
    // /Map in first place, which the next line would catch.
    EXPECT_THROW(s.execute(step("set RunnerProbe.screens [/Map, /Nowhere, /Door]")), moxie::app::StepError);
    EXPECT_TRUE(s.execute(step("expect field RunnerProbe.screens == [/Home, /Map]")).ok);
    // A shorter list replaces the old one whole; /Map does not stay behind as a second element.
    EXPECT_TRUE(s.execute(step("set RunnerProbe.screens [/Door]")).ok);
    EXPECT_TRUE(s.execute(step("expect field RunnerProbe.screens == [/Door]")).ok);
}

// A restart is the app quitting and starting again on the same profile file.
TEST_F(Runner, RestartKeepsTheProfileAndNothingOfTheGame) {
    // launched tells a load from a restart: the second load counts on to 3, the restart begins
    // again at 1. The saved preference, the frame length and the device memory carry over, while
    // count, Keeper, the time scale and the log do not. The extra frame before the memory check is
    // needed because the probe copies that value in on_frame.
    const ScenarioResult r =
        run("expect field /Probe RunnerProbe.launched == 1\n"
            "load ProbeScene\n"
            "expect field /Probe RunnerProbe.launched == 3\n"
            "call RunnerProbe.Keep\n"
            "call RunnerProbe.Save 5\n"
            "call RunnerProbe.Say \"before\"\n"
            "set RunnerProbe.count 9\n"
            "timescale 0.5\n"
            "frame-ms 20\n"
            "device memory 512\n"
            "frames 10\n"
            "expect shown Keeper\n"
            // The scene file added with load-file is still in the build list.
            "restart ProbeScene\n"
            "expect field /Probe RunnerProbe.launched == 1\n"
            "expect field RunnerProbe.count == 0\n"
            "expect gone Keeper\n"
            "expect pref int saved == 5\n"
            "expect timescale == 1\n"
            "expect no-log \"before\"\n"
            "frames 1\n"
            "expect field RunnerProbe.memory == 512\n"
            "wait 0.1s\n");
    EXPECT_EQ(r.code, 0) << r.message;
    // Frames and time count on across the restart, and the frame length stays: 10 + 1 + 5 frames of 20 ms.
    EXPECT_EQ(r.frames, 16);
    // The time scale of 0.5 does not shorten this: the ten frames before the restart count their
    // full 20 ms, for 320000 microseconds in all.
    EXPECT_EQ(r.time_us, 16 * 20000);
    ends("restart Nowhere\n", 3, "scene \"Nowhere\" is not in the build list");
    // Quoted, the word is the name of a scene; unquoted, as in the next case, it selects the first
    // scene in the build list.
    ends("load \"first\"\n", 3, "scene \"first\" is not in the build list");
    ends("load first\nexpect scene ProbeScene\n", 1, "expected: ProbeScene\n  observed: CareerMenu");
    // A restart without a name begins at the first scene of the build list, not at the one that
    // was running.
    ends("frames 3\nrestart\nexpect scene ProbeScene\n", 1, "expected: ProbeScene\n  observed: CareerMenu");
    // Three frames of a sixtieth of a second make 0.050 s. The first scene has no probe, so the
    // field cannot be read and the code is 3.
    ends("frames 3\nrestart\nexpect field RunnerProbe.count == 1\n", 3,
         "frame 3, time 0.050s: expect field RunnerProbe.count == 1\n  error: no shown RunnerProbe in the "
         "scene");
}

// The profile file itself is what the next start reads.
TEST(Restart, WritesTheProfileFileAndOpensItAgain) {
    moxie::test::TempDir dir;
    moxie::app::SessionOptions so;
    so.data_dir = MOXIE_DATA_DIR;
    so.profile = dir.file("profile.db");
    std::ostringstream out;
    moxie::app::Session s(so, out);
    s.prefs().set_int("k", 7);
    s.restart();
    // Read through the same session, which has to give the stored value after starting again.
    EXPECT_EQ(s.prefs().get_int("k"), 7);
    std::string error;
    // The file is opened a second time while the session is still alive, so the value must have
    // been written by the restart and not by the session's destructor.
    auto other = host::Prefs::open(dir.file("profile.db"), error);
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(other->get_int("k"), 7);
}

// `~` is linear enough to run every frame: no back-references, and texts of at most 4096 characters.
TEST_F(Runner, RegularExpressionsHaveNoBackReferencesAndBoundedTexts) {
    // A backslash and a digit inside a bracket expression are two plain characters.
    passes(
        "pref set string k \"a\\\\1]\"\n"
        "expect pref string k ~ \"^a[\\\\1]+]$\"\n"
        "expect pref string k ~ \"^a[]\\\\1]+$\"\n"
        "expect pref string k ~ \"^a[[:punct:]\\\\1]+$\"\n"
        "expect pref string k ~ \"^a\\\\\\\\1\"\n");
    // A pattern with a back-reference is an error, whatever the text. The second case names group
    // 2, which the pattern does not even have, and gets the same answer.
    ends("expect pref string k ~ \"(a)\\1\"\n", 3,
         "\"(a)\\\\1\" refers back to a group (\\1); `~` takes no back-references");
    ends("expect field RunnerProbe.label ~ \"([a-z]+)[[:space:]]\\2\"\n", 3, "refers back to a group (\\2)");
    // The profile store keeps strings of up to 64 KiB; a longer one is refused when the scenario is read.
    ends("pref set string k \"" + std::string(65537, 'x') + "\"\n", 3,
         "a profile string holds at most 65536 bytes; this one has 65537 (usage: pref set");
    // Exactly at the limit and still accepted; the case below adds one character and is refused.
    const std::string longest(4096, 'a');
    passes("pref set string k \"" + longest + "\"\nexpect pref string k ~ \"^a+$\"\n");
    // The pattern can split a run of a's in a vast number of ways before it gives up on the
    // missing c, so the length has to be checked before matching starts.
    ends("pref set string k \"" + longest + "b\"\nexpect pref string k ~ \"(a|aa)*c\"\n", 3,
         "`~` matches texts of up to 4096 characters; this one has 4097");
}

TEST_F(Runner, CallsDispatchByArgumentShape) {
    // An enum argument is given by name or number and an object with @, by path, name or label.
    // The bare class name calls the probe on /Probe, so adding 7 on /Other leaves the 10 there
    // alone.
    passes(
        "call RunnerProbe.Mix 3 2.5 true \"x y\"\n"
        "expect field RunnerProbe.label == \"3/2.5/True/x y\"\n"
        "call RunnerProbe.Add 4\n"
        "call RunnerProbe.Add 2 3\n"
        "expect field RunnerProbe.count == 10\n"
        "call RunnerProbe.SetMode \"Guard\"\n"
        "expect field RunnerProbe.mode == Guard\n"
        "call RunnerProbe.SetMode 1\n"
        "expect field RunnerProbe.mode == Spawn\n"
        "call RunnerProbe.Aim @/Map\n"
        "expect field RunnerProbe.target == /Map\n"
        "call RunnerProbe.Link @Shelf\n"
        "expect field RunnerProbe.peer == /Shelf\n"
        "call /Other RunnerProbe.Add 7\n"
        "expect field /Other RunnerProbe.count == 7\n"
        "call RunnerProbe.Aim @\"Go\"\n"
        "expect field RunnerProbe.target == /BtnGo\n"
        "call /Door Object.SetShown true\n"
        "expect shown /Door\n");
    // The number of arguments fits one overload but the type does not, so the message shows the
    // argument itself. Without quotes, in the next case, the word is refused earlier because it is
    // not JSON at all.
    ends("call RunnerProbe.Add \"four\"\n", 3,
         "RunnerProbe.Add takes Add(int) or Add(int, int), which does not fit (\"four\")");
    ends("call RunnerProbe.Add four\n", 3,
         "\"four\" is not a JSON value (strings are quoted; objects are @NAME)");
    // The object exists but carries no RunnerProbe, so it cannot be passed as that pointer type.
    ends("call RunnerProbe.Link @/Door\n", 3, "Link(RunnerProbe), which does not fit (object /Door)");
    ends("call RunnerProbe.Ad 1\n", 3, "RunnerProbe has no operation \"Ad\" (did you mean \"Add\"?)");
    // A bare class name picks an object that has the class, but every object is an Object, so a
    // path is required.
    ends("call Object.SetShown true\n", 3, "Object.SetShown needs the object: call PATH Object.OP");
}

TEST_F(Runner, InputStepsReachTheGameThroughTheInputQueue) {
    // A key step runs the frame that delivers it: "key down" and two more frames make fireFrames
    // 3. Holding for 0.5 s adds 30, which gives 33, and the release frame adds none. A tap is
    // released one frame later, hence the "frames 1" before fireUps is checked. Lifting a touch
    // and changing the device likewise need a frame before the probe shows it.
    passes(
        "key down Fire\n"
        "expect field RunnerProbe.fireDowns == 1\n"
        "frames 2\n"
        "expect field RunnerProbe.fireFrames == 3\n"
        "key up Fire\n"
        "expect field RunnerProbe.fireUps == 1\n"
        // 30 frames held, released in the frame after.
        "hold Fire 0.5s\n"
        "expect field RunnerProbe.fireDowns == 2\n"
        "expect field RunnerProbe.fireFrames == 33\n"
        "expect field RunnerProbe.fireUps == 2\n"
        "key tap Fire\n"
        "expect field RunnerProbe.fireDowns == 3\n"
        "frames 1\n"
        "expect field RunnerProbe.fireUps == 3\n"
        "back\n"
        "expect field RunnerProbe.backs == 1\n"
        "axis Move 0.5 -1\n"
        "expect field RunnerProbe.move == [0.5, -1]\n"
        "touch down 0 10 20\n"
        "expect field RunnerProbe.touches == 1\n"
        "touch move 0 30 20\n"
        "expect field RunnerProbe.touchX == 30\n"
        "touch up 0\n"
        "frames 1\n"
        "expect field RunnerProbe.touches == 0\n"
        "device memory 512\n"
        "device offline\n"
        "frames 1\n"
        "expect field RunnerProbe.memory == 512\n"
        "expect field RunnerProbe.online == false\n"
        "device online\n"
        "frames 1\n"
        "expect field RunnerProbe.online == true\n");
    ends("touch down 12 0 0\n", 3, "a touch index is 0..9");
    // A press is checked when it is queued and again when its frame delivers it.
    passes("press \"Go\"\n");
    // The button is still shown when the press is queued. The next frame first runs the posted
    // task that hides it and then delivers the press, which is refused. That counts as a failed
    // step (1), not as an error.
    ends("call RunnerProbe.HideSoon @/BtnGo\npress /BtnGo\n", 1,
         "expected: the press delivered\n  observed: refused when delivered: /BtnGo is hidden");
    ends("key sideways Fire\n", 3, "expected down|up|tap, not \"sideways\"");
}

TEST_F(Runner, InjectedContactsWaitForAPhysicsStep) {
    // At time scale 0 no physics step runs, so ten frames leave the contact waiting. Once time
    // moves it arrives, and exactly once: the count is still 1 after another second. The closing
    // move puts the two colliders at the same place and checks only that a frame runs there.
    passes(
        "timescale 0\n"
        "enter /Other /Probe\n"
        "frames 10\n"
        "expect field /Probe RunnerProbe.contacts == 0\n"
        "timescale 1\n"
        "expect field /Probe RunnerProbe.contacts == 1 within 0.1s\n"
        "wait 1s\n"
        "expect field /Probe RunnerProbe.contacts == 1\n"
        "exit /Other /Probe\n"
        "expect field /Probe RunnerProbe.exits == 1 within 0.1s\n"
        "move /Other 0 0 0\n"
        "frames 1\n");
    // Contacts are between colliders, so an object without one is an error and nothing is queued.
    ends("enter /Door /Probe\n", 3, "/Door has no collider");
}

TEST_F(Runner, LogUrlAndQuitExpectationsLookFromWhereTheLastLeftOff) {
    // Each "expect log" takes the first match after the previous one, so two expectations use up
    // the two lines and "no-log" then finds nothing.
    passes(
        "call RunnerProbe.Say \"hello\"\n"
        "call RunnerProbe.Say \"hello\"\n"
        "expect log \"hello\"\n"
        "expect log \"hello\"\n"
        "expect no-log \"hello\"\n"
        "call RunnerProbe.Visit \"https://example.org/rate\"\n"
        "expect url \"https://example.org/rate\"\n"
        "call RunnerProbe.Leave\n"
        "expect quit\n");
    // One line cannot satisfy two expectations: the first has moved the starting point past it.
    ends("call RunnerProbe.Say \"hello\"\nexpect log \"hello\"\nexpect log \"hello\"\n", 1,
         "expected: a line \"hello\"\n  observed: no lines logged since the previous log expectation");
    // No log expectation came before, so the search covers both lines and finds "b" at frame 0.
    ends("call RunnerProbe.Say \"a\"\ncall RunnerProbe.Say \"b\"\nexpect no-log \"b\"\n", 1,
         "expected: no line \"b\"\n  observed: logged at frame 0 (time 0.000s)");
    ends("call RunnerProbe.Visit \"x\"\nexpect url \"y\"\n", 1, "expected: \"y\"\n  observed: opened \"x\"");
    ends("expect quit\n", 1, "expected: a quit request\n  observed: the game is running");
}

TEST_F(Runner, WithinChecksEveryFrameUntilItHolds) {
    // The door is shown 0.5 s in; the expectation passes on that frame, not at the end of its time.
    const ScenarioResult r =
        run("call RunnerProbe.ShowLater 0.5\n"
            "expect shown /Door within 3s\n");
    EXPECT_EQ(r.code, 0) << r.message;
    // 0.5 s at 60 frames a second is 30 frames; waiting out the full 3 s would have given 180.
    EXPECT_EQ(r.frames, 30);
    // A missing object may appear while the expectation waits.
    passes("call RunnerProbe.SpawnLater 0.2\nexpect shown Late within 1s\n");
    // An object still missing when the time is up ends as an error (3). An object that exists but
    // stays hidden, as below, is a failed expectation (1).
    ends("expect shown Late within 0.5s\n", 3,
         "frame 30, time 0.500s: expect shown Late within 0.5s\n  error: no object named \"Late\"");
    // Scaled delays do not run at scale 0.
    ends("timescale 0\ncall RunnerProbe.ShowLater 0.1\nexpect shown /Door within 1s\n", 1,
         "frame 60, time 1.000s: expect shown /Door within 1s\n  expected: shown\n  observed: hidden");
}

TEST_F(Runner, SeedDecidesTheRandomNumbers) {
    // Gets the rolled number out of a run through a failure made on purpose: roll is not negative,
    // so "== -1" does not hold and the message carries the observed value.
    auto value = [&](const std::string& steps, std::uint64_t seed) -> std::string {
        const ScenarioResult r =
            run(steps + "call RunnerProbe.Roll\nexpect field RunnerProbe.roll == -1\n", seed);
        const std::size_t at = r.message.find("observed: ");
        // Cuts from "observed: " to the end of that line, so that nothing else in the message
        // takes part in the comparisons.
        return at == std::string::npos ? "" : r.message.substr(at, r.message.find('\n', at) - at);
    };
    // The last value uses a seed step of 2 over a configured seed of 1 and has to match the run
    // configured with 2: the step wins.
    const std::string a = value("", 1), b = value("", 1), c = value("", 2), d = value("seed 2\n", 1);
    // Without this, four runs with no such line would give equal empty strings and the equalities
    // below would hold for nothing.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(c, d);
}

TEST_F(Runner, StateHashFollowsTheState) {
    moxie::app::SessionOptions so;
    so.data_dir = MOXIE_DATA_DIR;
    std::ostringstream out;
    // Builds a new session for each hash, with the same options and the same three frames, so a
    // difference can come only from the change passed in.
    auto hash_after = [&](const std::function<void(moxie::app::Session&)>& change) {
        moxie::app::Session s(so, out);
        EXPECT_TRUE(s.world().add_scene_file(dir_.file("probe.json")));
        EXPECT_TRUE(s.world().load_scene_now("ProbeScene"));
        s.frames(3);
        if (change) change(s);
        return moxie::app::state_hash(s.world(), &s.prefs());
    };
    const std::string a = hash_after(nullptr), b = hash_after(nullptr);
    // Two sessions built alike have to agree, which rules out anything that differs between runs,
    // such as addresses or the clock, from entering the hash.
    EXPECT_EQ(a, b);
    // Sixteen characters, the same width as the hash lines in a recording.
    EXPECT_EQ(a.size(), 16u);
    // A profile entry, and a random number drawn that nothing has used yet.
    EXPECT_NE(a, hash_after([](moxie::app::Session& s) { s.prefs().set_int("k", 1); }));
    EXPECT_NE(a, hash_after([](moxie::app::Session& s) { s.world().random().next_u32(); }));
}

}  // namespace runner_test
