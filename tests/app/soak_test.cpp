// `moxie soak`: faults planted in fixture scenes by a component only this test program registers — a
// shop that takes its price from a balance it never checks, a screen that leaks a sequence every frame,
// a button that breaks a host contract — each found, written as a scenario and replayed to the same
// failure; and soaks of the bundled game that replay exactly.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/run.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/soak.h"
#include "app/steps.h"
#include "app/verify.h"
#include "host/Component.h"
#include "host/Event.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/contract.h"
#include "host/log.h"
#include "moxie_process.h"

namespace soak_test {

using moxie::app::SoakEnd;
using moxie::app::SoakOptions;
using moxie::app::SoakResult;
using moxie::test::repo_path;
using moxie::test::run_moxie;
using moxie::test::TempDir;

// Each method plants one kind of fault, and the fields decide which is live. With the defaults a
// frame does nothing, since on_frame acts only once armed is true, and Buy takes a price of 0. The
// tests find the faults through the text they lead to, so a change of behaviour here moves
// expected messages further down.
class SoakFault : public host::Behaviour {
    HOST_COMPONENT(SoakFault, host::Behaviour)
public:
    int price = 0;
    // Makes Buy refuse a purchase the balance cannot cover. When false, Buy writes the difference
    // whatever its sign.
    bool careful = false;
    // Nothing in this class sets it back to false, so from Arm on every frame adds a sequence.
    bool armed = false;
    std::string scene;

    // A profile without "haveCoins" counts as 1000. With a price of 300 the balance goes 1000,
    // 700, 400, 100, -200, so the fourth purchase is the first to cross zero.
    void Buy() {
        host::Prefs& p = host::prefs();
        const int have = p.get_int("haveCoins", 1000);
        // A balance equal to the price still buys, so a careful shop may reach exactly 0 but not
        // less.
        if (careful && have < price) return;
        p.set_int("haveCoins", have - price);
    }
    void Arm() { armed = true; }
    // DrivesEveryKindOfControl and CommandLine look this text up word for word, including the
    // "[host]" at its start, so it has to change there as well.
    void Note() { host::log_warning("[host] a note for the soak"); }
    void Enter() { host::load_scene(scene); }
    // The only pointer to the 64 bytes is lost on return, which is what LeakSanitizer reports when
    // the process ends. The write through a volatile pointer gives the optimiser a reason to keep
    // the allocation.
    void Drop() {
        volatile char* lost = new char[64];
        lost[0] = 1;
    }
    // A default-constructed Sequence comes from no coroutine. Starting it breaks a host contract,
    // which stops the process or logs a line depending on the breach mode.
    void Break() { start_sequence(host::Sequence{}); }
    // Starts a new sequence on each frame instead of once, so the number running grows with the
    // frames and must pass a fixed bound sooner or later.
    void on_frame() override {
        if (armed) start_sequence(forever());
    }

private:
    // The loop has no exit and one wait lasts an hour, far beyond the fixture's 120 simulated
    // seconds, so a sequence once started is still running whenever the soak counts.
    host::Sequence forever() {
        for (;;) co_await host::wait(3600.0);
    }
};

// These strings are the names by which fields and operations are reached, as in invoke("Buy", 5.0)
// below. Renaming a method must leave its string alone unless those uses change too.
HOST_REGISTER(SoakFault) {
    r.field<&SoakFault::price>("price");
    r.field<&SoakFault::careful>("careful");
    r.field<&SoakFault::armed>("armed");
    r.field<&SoakFault::scene>("scene");
    r.op<&SoakFault::Buy>("Buy");
    r.op<&SoakFault::Arm>("Arm");
    r.op<&SoakFault::Note>("Note");
    r.op<&SoakFault::Enter>("Enter");
    r.op<&SoakFault::Drop>("Drop");
    r.op<&SoakFault::Break>("Break");
}

std::string fixtures() {
    return repo_path("scenarios/fixtures/soak");
}

// getline drops the newline and gives no empty entry for a final one. So back() is the last step
// written, and size() is the line number of that step, which the replay check relies on.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Gives each test its own output folder, options and streams. It calls the soak's functions
// directly instead of running the moxie command, because SoakFault is registered in this program
// alone. The order of the members matters little except for mode_, which is read while the fixture
// is built, before a test body can change the breach mode.
class Soak : public testing::Test {
protected:
    Soak() {
        o_.data_dir = fixtures();
        o_.out_dir = dir_.path;
        // This length and the seed below reappear in expected text: the "--seed 4 --seconds 120"
        // of the scenario's first line, the file name "soak-seed4-" and the time limit of 720s.
        // Tests that need another length set it themselves before soaking.
        o_.seconds = 120;
        o_.seed = 4;
    }
    // The breach mode outlives a test, so it is put back here. A destructor also runs when an
    // ASSERT leaves the test early.
    ~Soak() override { host::set_breach_mode(mode_); }

    // Both streams are emptied first, so a second soak in the same test is judged by its own
    // output. The result is the exit code: 0 for a clean soak, 1 when a failure was found.
    int soak(const std::vector<std::string>& scenes) {
        o_.scenes = scenes;
        out_.str("");
        err_.str("");
        return moxie::app::soak_main(o_, out_, err_);
    }
    // The one scenario the soak wrote.
    std::string written() {
        std::smatch m;
        // std::smatch keeps iterators into the string it searched, so the text needs a named local
        // that lives as long as m. The path is taken from the printed report; the pattern fixes
        // seed 4, and without a match the result is empty, which callers assert on before using
        // it.
        const std::string out = out_.str();
        if (!std::regex_search(out, m, std::regex("scenario (\\S+soak-seed4-[0-9]+\\.txt);"))) return "";
        return m[1];
    }
    // Runs the file in this process, where SoakFault is known, and discards the output because the
    // callers judge only the code and the message.
    moxie::app::ScenarioResult replay(const std::string& file) {
        moxie::app::RunConfig cfg;
        cfg.data_dir = o_.data_dir;
        std::ostringstream quiet;
        return moxie::app::run_scenario(file, cfg, quiet);
    }
    // Three runs, all in this process: the fresh process would be `moxie`, which has no SoakFault.
    int verify(const std::string& file, std::string& out) {
        moxie::app::VerifyOptions v;
        v.run.data_dir = o_.data_dir;
        v.fresh_run = [](const std::string& f, const moxie::app::VerifyOptions& vo) {
            return moxie::app::traced_run(f, vo);
        };
        std::ostringstream o, e;
        const int code = moxie::app::verify_scenarios({file}, v, o, e);
        // The report and the errors are joined, so a search for "differs" covers both streams.
        out = o.str() + e.str();
        return code;
    }

    TempDir dir_;
    SoakOptions o_;
    std::ostringstream out_, err_;
    host::BreachMode mode_ = host::breach_mode();
};

// Each case goes the whole way: the soak must name the fault, the scenario it writes must end in a
// matching expectation, a plain replay must fail on that very line, and repeated runs must agree
// with one another.
TEST_F(Soak, FindsPlantedFaultsAndTheirScenariosReplayThem) {
    struct Case {
        std::string scene;
        std::string found;        // the first line of the failure, as printed
        std::string expectation;  // the scenario's last line
    };
    // Both texts serve as regular expressions. The shop's figure is exact, as 1000 less four times
    // 300 is -200, while the counts of sequences are left open. Each expectation states the
    // healthy condition, which is why replaying the fault fails on it.
    const Case cases[] = {
        {"SoakShop", "FAIL SoakShop: the profile's \"haveCoins\" is negative: -200",
         "expect pref int \"haveCoins\" >= 0"},
        {"SoakLeak", "FAIL SoakLeak: running sequences [0-9]+, above the bound of [0-9]+",
         "expect world sequences <= [0-9]+"},
        // The game's own squad-arena holder and fee list, entered through a door that skips the fee.
        {"SoakFreeMatch",
         "FAIL SoakFreeMatch: a squad match in SoakCalm began with 0 of its fee of 500 taken from "
         "\"haveCoins\"",
         "expect pref int \"haveCoins\" <= -500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(soak({c.scene}), 1) << out_.str() << err_.str();
        const std::string out = out_.str();
        EXPECT_TRUE(std::regex_search(out, std::regex(c.found))) << out;
        EXPECT_TRUE(std::regex_search(out, std::regex("fails at its last line, line [0-9]+, as found")))
            << out;
        EXPECT_NE(out.find("1 scene soaked in"), std::string::npos) << out;
        EXPECT_NE(out.find(": 0 clean, 1 failed"), std::string::npos) << out;
        const std::string file = written();
        ASSERT_FALSE(file.empty()) << out;
        // The printed path is cut down to the file name, as TempDir::read looks inside its own
        // folder.
        std::string text = dir_.read(file.substr(file.rfind('/') + 1));
        const auto lines = lines_of(text);
        // An ASSERT, because lines[0] and back() below would be undefined on an empty list.
        ASSERT_GT(lines.size(), 6u);
        // rfind with position 0 can match only at the very start, so comparing its result with 0
        // is a test for a prefix. The same idiom is used further down.
        EXPECT_EQ(lines[0].rfind("# Found by moxie soak --seed 4 --seconds 120 --scenes " + c.scene, 0), 0u)
            << lines[0];
        EXPECT_TRUE(std::regex_match(lines.back(), std::regex(c.expectation))) << lines.back();
        // The header a recording has, the soak's own steps after it, nothing else.
        // A scene after the first is entered from the game's start, as a player comes to it.
        const std::string start = c.scene == "SoakShop" ? "" : "load SoakShop\nframes 60\n";
        // The pieces are searched for as one string, so an extra, missing or reordered step
        // between the seed and the scene's load makes this fail.
        EXPECT_NE(text.find("\nseed 4\ntime-limit 720s\nprofile fresh\n" + start + "load " + c.scene + "\n"),
                  std::string::npos)
            << text;

        const moxie::app::ScenarioResult r = replay(file);
        EXPECT_EQ(r.code, 1) << r.message;
        EXPECT_EQ(r.message.rfind(file + ":" + std::to_string(lines.size()) + ": ", 0), 0u) << r.message;
        std::string vout;
        // Code 1 means that the runs agree and the expectation fails in each. Runs that part from
        // one another would give 4 instead.
        EXPECT_EQ(verify(file, vout), 1) << vout;
        EXPECT_EQ(vout.find("differs"), std::string::npos) << vout;
    }
}

TEST_F(Soak, StartsFromASavedProfileWrittenIntoTheScenario) {
    dir_.write("rich.txt", "int haveCoins 1500\nstring PlayerName \"Ann\"\n");
    o_.profile = dir_.file("rich.txt");
    // The latest possible time point as deadline leaves the simulated seconds as the only limit,
    // so the speed of the machine has no say in the result.
    const SoakResult r = moxie::app::soak_scene("SoakShop", o_, std::chrono::steady_clock::time_point::max());
    EXPECT_EQ(r.end, SoakEnd::violation);
    // Five purchases of 300 empty the balance; the sixth goes below zero.
    EXPECT_EQ(r.message, "the profile's \"haveCoins\" is negative: -300");
    // Guards the begin() + 6 below, which needs at least six lines.
    ASSERT_GT(r.lines.size(), 6u);
    const std::vector<std::string> head(r.lines.begin(), r.lines.begin() + 6);
    // The pref steps come after "profile fresh", so that they are not wiped, and before the load,
    // so that the scene starts with this balance. They do not keep the file's order: the file has
    // the int first, the scenario the string.
    EXPECT_EQ(head, (std::vector<std::string>{"seed 4", "time-limit 720s", "profile fresh",
                                              "pref set string \"PlayerName\" \"Ann\"",
                                              "pref set int \"haveCoins\" 1500", "load SoakShop"}));
}

TEST_F(Soak, ABrokenHostContractStopsTheRunOrIsLoggedAndEitherIsFound) {
    // Dev and sanitizer builds stop at the breach: the soak's process dies, the steps it sent are kept.
    host::set_breach_mode(host::BreachMode::stop);
    // The breach ends the process the soak runs in, not this one, so the call still returns and
    // reports 1.
    EXPECT_EQ(soak({"SoakBreach"}), 1) << out_.str() << err_.str();
    std::string out = out_.str();
    EXPECT_TRUE(std::regex_search(
        out,
        std::regex("FAIL SoakBreach: the soak's process ended on signal 6 \\(SIGABRT\\) during the step on "
                   "line [0-9]+\n")))
        << out;
    EXPECT_NE(out.find("| [host] broken contract at"), std::string::npos) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("crashes on signal 6 \\(SIGABRT\\), as found"))) << out;
    std::string file = written();
    ASSERT_FALSE(file.empty()) << out;
    // The crash itself is the failure, so no expectation follows the press. The scenario is not
    // replayed through replay(), because in this mode the breach would stop the test program
    // itself.
    EXPECT_EQ(lines_of(dir_.read(file.substr(file.rfind('/') + 1))).back(), "press /Canvas/BtnBreak");

    // Release builds log the breach and go on: the soak stops at the line.
    host::set_breach_mode(host::BreachMode::log);
    EXPECT_EQ(soak({"SoakBreach"}), 1) << out_.str() << err_.str();
    out = out_.str();
    EXPECT_NE(out.find("FAIL SoakBreach: a broken host contract was logged: [host] "), std::string::npos)
        << out;
    EXPECT_NE(out.find("fails at its last line"), std::string::npos) << out;
    file = written();
    ASSERT_FALSE(file.empty()) << out;
    const auto lines = lines_of(dir_.read(file.substr(file.rfind('/') + 1)));
    // In log mode the run survives the press, so the failure has to be stated by an expectation of
    // its own. That moves the press to the line before the last.
    EXPECT_EQ(lines[lines.size() - 2], "press /Canvas/BtnBreak");
    EXPECT_EQ(lines.back().rfind("expect no-log \"[host] ", 0), 0u) << lines.back();
    const moxie::app::ScenarioResult r = replay(file);
    EXPECT_EQ(r.code, 1) << r.message;
}

#if defined(__SANITIZE_ADDRESS__)
// A leak shows only when the process ends, not at a step, so no expectation can express it. The
// scenario closes with the same "expect saved-profile" as a clean run, and the sanitizer's report
// takes the place of a failing line.
TEST_F(Soak, InSanitizerBuildsMemoryLeakedByTheEndOfTheRunIsFound) {
    o_.seconds = 10;
    EXPECT_EQ(soak({"SoakDrop"}), 1) << out_.str() << err_.str();
    const std::string out = out_.str();
    EXPECT_NE(out.find("FAIL SoakDrop: LeakSanitizer found memory leaked by the end of the run\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("brings the same kind of sanitizer report"), std::string::npos) << out;
    const std::string file = written();
    ASSERT_FALSE(file.empty()) << out;
    EXPECT_EQ(lines_of(dir_.read(file.substr(file.rfind('/') + 1))).back(), "expect saved-profile");
}
#endif

TEST_F(Soak, DrivesEveryKindOfControlAndTheRunReplaysToTheSameState) {
    o_.seconds = 240;
    // Without a wall-clock deadline a slow machine cannot cut one of the two soaks short and make
    // their lines differ.
    const auto never = std::chrono::steady_clock::time_point::max();
    const SoakResult a = moxie::app::soak_scene("SoakCalm", o_, never);
    ASSERT_EQ(a.end, SoakEnd::clean) << a.message;
    // 240 seconds in microseconds. The run may end a little past the requested length but not
    // before it.
    EXPECT_GE(a.time_us, 240'000'000);
    const SoakResult b = moxie::app::soak_scene("SoakCalm", o_, never);
    EXPECT_EQ(a.lines, b.lines) << "the soak's choices come from its seed alone";
    EXPECT_EQ(a.end_hash, b.end_hash);

    std::string all;
    for (const auto& l : a.lines) all += l + "\n";
    for (const char* kind : {"press /Canvas/BtnBuy", "press /Canvas/Music", "drag /Canvas/Volume ",
                             "type /Canvas/Name ", "pointer down /Canvas/Pad", "pointer up /Canvas/Pad",
                             "touch down 0 ", "back", "frames ", "expect saved-profile"})
        EXPECT_NE(all.find(kind), std::string::npos) << kind << "\n" << all;
    EXPECT_EQ(all.find("autoplay"), std::string::npos) << "no shooter in this scene";
    // Ad outcomes join in once the ad stand-in's step exists, and not before.
    const bool ads = moxie::app::StepRegistry::get().find("ad next") != nullptr;
    EXPECT_EQ(all.find("\nad next ") != std::string::npos, ads) << all;
    EXPECT_EQ(a.lines.back(), "expect saved-profile");
    // An ASSERT, because at() on the next line throws when the key is absent.
    ASSERT_EQ(a.host_warnings.count("[host] a note for the soak"), 1u);
    EXPECT_GE(a.host_warnings.at("[host] a note for the soak").first, 1);
    // The careful shop never goes below zero; the soak bought until it could not.
    EXPECT_NE(all.find("press /Canvas/BtnBuy"), std::string::npos);

    o_.seed = 5;
    const SoakResult c = moxie::app::soak_scene("SoakCalm", o_, never);
    EXPECT_NE(a.lines, c.lines) << "another seed, other choices";

    // The lines replay to the state the soak ended in.
    std::vector<moxie::app::TraceEntry> trace;
    moxie::app::RunConfig cfg;
    cfg.data_dir = o_.data_dir;
    cfg.trace = &trace;
    std::ostringstream quiet;
    // The steps are passed as text. The path only gives the scenario a name, and this test writes
    // no such file.
    const auto r = moxie::app::run_scenario_text(all, dir_.file("calm.txt"), cfg, quiet);
    EXPECT_EQ(r.code, 0) << r.message;
    ASSERT_FALSE(trace.empty());
    // The last trace entry holds the state after the final step, so equal hashes mean that the
    // written lines alone lead to where the soak ended.
    EXPECT_EQ(trace.back().hash, a.end_hash);
}

TEST_F(Soak, ASoakOfTheBundledGameReplaysExactlyThroughMoxieVerify) {
    o_.data_dir = MOXIE_DATA_DIR;
    o_.seconds = 60;
    const SoakResult r = moxie::app::soak_scene("Arena_1", o_, std::chrono::steady_clock::time_point::max());
    ASSERT_EQ(r.end, SoakEnd::clean) << r.message;
    std::string all;
    for (const auto& l : r.lines) all += l + "\n";
    EXPECT_NE(all.find("autoplay on"), std::string::npos) << all;
    EXPECT_NE(all.find("axis Joystick "), std::string::npos) << all;
    EXPECT_GE(r.peaks.count("Arena_1"), 1u);
    dir_.write("arena.txt", all);
    // The bundled data needs no SoakFault, so here the real command can do the checking, including
    // its run in a fresh process. With "--every 30" only every 30th frame is compared.
    const auto v = run_moxie({"verify", "--every", "30", "--data", MOXIE_DATA_DIR, dir_.file("arena.txt")});
    EXPECT_EQ(v.code, 0) << v.out << v.err;
    EXPECT_NE(v.out.find("3 runs agree"), std::string::npos) << v.out;

    // The command above shows only that its runs agree with one another. This further run ties
    // them to the soak by comparing the final state with end_hash.
    std::vector<moxie::app::TraceEntry> trace;
    moxie::app::RunConfig cfg;
    cfg.data_dir = MOXIE_DATA_DIR;
    cfg.trace = &trace;
    std::ostringstream quiet;
    EXPECT_EQ(moxie::app::run_scenario(dir_.file("arena.txt"), cfg, quiet).code, 0);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().hash, r.end_hash);
}

TEST_F(Soak, CommandLine) {
    // A clean soak, its peaks, and a budget too small for the seconds asked.
    auto ok = run_moxie(
        {"soak", "--data", MOXIE_DATA_DIR, "--scenes", "SurvivalMenu", "--seconds", "5", "--out", dir_.path});
    EXPECT_EQ(ok.code, 0) << ok.out << ok.err;
    // No seed is given, so the report shows the default of 1. The pattern leaves the last digits
    // of the simulated time open, because a soak may end slightly after the 5 seconds asked.
    EXPECT_TRUE(std::regex_search(
        ok.out, std::regex("^seed 1\nsoaking 1 scene for 5.00s of simulated time each, 1 at "
                           "a time\nok   SurvivalMenu \\(5.0[0-9]+s simulated in ")))
        << ok.out;
    EXPECT_TRUE(
        std::regex_search(ok.out, std::regex("\n       SurvivalMenu  peak objects [0-9]+, sequences [0-9]+, "
                                             "delayed-calls [0-9]+, subscriptions [0-9]+\n")))
        << ok.out;
    EXPECT_NE(ok.out.find("1 scene soaked in"), std::string::npos) << ok.out;

    // A [host] warning is a note beside the scene's peaks, not a fault.
    o_.seconds = 60;
    EXPECT_EQ(soak({"SoakCalm"}), 0) << out_.str();
    EXPECT_TRUE(std::regex_search(
        out_.str(),
        std::regex(
            "\n       note: \\[host\\] a note for the soak \\([0-9]+ times?, first at frame [0-9]+\\)\n")))
        << out_.str();

    // A million simulated seconds are far more than 0.2 seconds of wall time allow, so the budget
    // has to end this soak. Code 0 shows that running out of budget does not count as a failure.
    o_.seconds = 1e6;
    o_.budget_wall = 0.2;
    EXPECT_EQ(soak({"SoakCalm"}), 0) << out_.str();
    EXPECT_NE(out_.str().find("its share of the wall-clock budget ran out first"), std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("within 0.20s of wall time"), std::string::npos) << out_.str();

    struct Bad {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    // Code 64 goes with arguments the command does not accept, 3 with data it cannot load. Each
    // err is only a part of the expected text, so the wording around it may change.
    const Bad bad[] = {
        {{"soak", "--scenes", "Arena_9"},
         64,
         "error: scene \"Arena_9\" is not in the build list (did you mean \"Arena_1\"?)\n"},
        {{"soak", "--seconds", "-1"}, 64, "--seconds"},
        {{"soak", "--data", repo_path("scenarios/fixtures/nowhere")}, 3, "build.json"},
        // The moxie command has no SoakFault: the scene is refused as it loads.
        {{"soak", "--data", fixtures(), "--scenes", "SoakShop", "--out", dir_.path},
         3,
         "unknown component type \"SoakFault\""},
    };
    for (const auto& b : bad) {
        const auto r = run_moxie(b.args);
        EXPECT_EQ(r.code, b.code) << r.out << r.err;
        EXPECT_NE(r.err.find(b.err), std::string::npos) << r.err;
    }
}

// ---- the expectations the written scenarios end with, and the counts they read

TEST(SoakSteps, WorldCountsFollowWhatTheRunHolds) {
    host::World w;
    // The subscription count is static and shared by all worlds in the process, so the checks
    // below compare with these starting values instead of assuming zero.
    const std::size_t objects = w.object_count(), subs = host::World::event_subscription_count();
    host::Object* o = w.create_object("Holder");
    auto* f = o->add_component<SoakFault>();
    EXPECT_EQ(w.object_count(), objects + 1);
    // Set directly rather than through Arm, so the three steps that follow start exactly one
    // sequence each.
    f->armed = true;
    w.step_frames(3);
    EXPECT_EQ(w.running_sequence_count(), 3u);
    // No frame passes before the counts are read, so neither call can have come due and both must
    // be pending.
    f->invoke("Arm", 5.0);
    f->invoke("Buy", 5.0);
    EXPECT_EQ(w.pending_delayed_call_count(), 2u);
    f->cancel_invoke("Buy");
    EXPECT_EQ(w.pending_delayed_call_count(), 1u);
    {
        // One subscription has no owner and the other belongs to f. unsubscribe_owner takes away
        // only the second; the first goes when the event is destroyed at the end of the block.
        host::Event<> e;
        e.subscribe([] {});
        e.subscribe(f, [] {});
        EXPECT_EQ(host::World::event_subscription_count(), subs + 2);
        e.unsubscribe_owner(f);
        EXPECT_EQ(host::World::event_subscription_count(), subs + 1);
    }
    EXPECT_EQ(host::World::event_subscription_count(), subs);
    w.remove(o);
    // Removal is given a step before counting. One step is far shorter than the 5 seconds left on
    // "Arm", so a count of 0 means the call was dropped with its owner, not that it fired. The
    // three endless sequences must go the same way.
    w.step();
    EXPECT_EQ(w.object_count(), objects);
    EXPECT_EQ(w.running_sequence_count(), 0u);
    EXPECT_EQ(w.pending_delayed_call_count(), 0u);
    EXPECT_EQ(w.scene_load_count(), 0u);
}

TEST(SoakSteps, ExpectWorldAndSavedProfile) {
    TempDir dir;
    struct Case {
        std::string steps;
        int code;
        std::string message;
    };
    // The codes tell the outcomes apart: 0 when all expectations hold, 1 when one fails, 3 when a
    // step cannot be understood, here for an unknown count or operator.
    const Case cases[] = {
        {"expect world objects >= 1\nexpect world sequences == 0\nexpect world delayed-calls <= 0\n"
         "expect world subscriptions >= 0\npref set int a 1\nexpect saved-profile\n",
         0, ""},
        {"expect world objects < 1\n", 1, "expected: < 1"},
        {"expect world threads == 0\n", 3, "expected objects|sequences|delayed-calls|subscriptions"},
        {"expect world objects ~ 1\n", 3, "expected ==, !=, <, <=, > or >="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        moxie::app::RunConfig cfg;
        cfg.data_dir = MOXIE_DATA_DIR;
        std::ostringstream quiet;
        // The fixture is loaded before the steps under test, so the world holds at least one
        // object. That is what lets "objects >= 1" hold and "objects < 1" fail.
        const auto r = moxie::app::run_scenario_text(
            "load-file " + repo_path("scenarios/fixtures/menu.json") + "\n" + c.steps, dir.file("t.txt"), cfg,
            quiet);
        EXPECT_EQ(r.code, c.code) << r.message;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    }

    // A store that another hand wrote behind the run's back no longer holds what the run has in memory.
    moxie::app::SessionOptions so;
    so.data_dir = MOXIE_DATA_DIR;
    std::ostringstream out;
    moxie::app::Session s(so, out);
    s.prefs().set_int("a", 1);
    s.prefs().set_string("b", "x");
    // Memory and store must agree before the second handle opens, so that its two writes are the
    // only differences.
    s.prefs().flush();
    std::string error;
    {
        // The block ends the second handle's life before the check, which then has to find a
        // changed "a" and an additional "c" in the store.
        auto other = host::Prefs::open(s.prefs().path(), error);
        ASSERT_TRUE(other) << error;
        other->set_int("a", 2);
        other->set_int("c", 3);
    }
    const auto step = moxie::app::parse_step("expect saved-profile", 1, dir.path);
    const moxie::app::Check ch = s.execute(*step);
    EXPECT_FALSE(ch.ok);
    EXPECT_EQ(ch.expected, "int \"a\" 1 (as in memory)");
    EXPECT_EQ(ch.observed, "int \"a\" 2 in the store");
    // Bringing "a" into line removes the first difference, so the same step now gets as far as
    // "c". The step reports one difference at a time, in either direction between memory and
    // store.
    s.prefs().set_int("a", 2);
    const moxie::app::Check ch2 = s.execute(*step);
    EXPECT_FALSE(ch2.ok);
    EXPECT_EQ(ch2.expected, "no entry \"c\" (as in memory)");
    EXPECT_EQ(ch2.observed, "int \"c\" 3 in the store only");
}

}  // namespace soak_test
