// `moxie verify`: three runs of a scenario compared frame by frame, here with a step that leaks state from
// one run into the next (in this process) so that the runs part, and through the command itself.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/commands.h"
#include "app/session.h"
#include "app/steps.h"
#include "app/verify.h"
#include "host/Prefs.h"
#include "moxie_process.h"

namespace {

using moxie::test::repo_path;
using moxie::test::run_moxie;
using moxie::test::TempDir;

// What a careless step would do: keep something across runs, here a count, and write it into the
// profile.
int g_leaked = 0;
const moxie::app::StepRegistrar leak{{.name = "verify leak",
                                      .usage = "",
                                      .summary = "write a count kept across runs into the profile",
                                      .group = "Stand-ins",
                                      .parse = [](moxie::app::Args& a) -> moxie::app::Action {
                                          a.count(0);
                                          return [](moxie::app::Session& s) {
                                              s.prefs().set_int("leaked", ++g_leaked);
                                              return moxie::app::Check::pass();
                                          };
                                      }}};

class Verify : public testing::Test {
protected:
    Verify() {
        o_.run.data_dir = MOXIE_DATA_DIR;
        // The third run is made here too; a test swaps in what the fresh process would report.
        o_.fresh_run = [this](const std::string& file, const moxie::app::VerifyOptions& o) {
            moxie::app::TracedRun t = moxie::app::traced_run(file, o);
            if (edit_fresh) edit_fresh(t);
            return t;
        };
    }
    int verify(const std::string& steps) {
        dir_.write("t.txt", "load-file " + repo_path("scenarios/fixtures/menu.json") + "\n" + steps);
        out_.str("");
        err_.str("");
        return moxie::app::verify_scenarios({dir_.file("t.txt")}, o_, out_, err_);
    }
    std::string err() const { return err_.str(); }

    std::function<void(moxie::app::TracedRun&)> edit_fresh;
    moxie::app::VerifyOptions o_;
    TempDir dir_;
    std::ostringstream out_, err_;
};

TEST_F(Verify, RunsThatAgreePass) {
    EXPECT_EQ(verify("frames 3\npress \"Play\"\nwait 0.5s\n"), 0) << err();
    EXPECT_TRUE(
        std::regex_search(out_.str(), std::regex("ok   .*t.txt \\(34 frames, 0.566s; 3 runs agree\\)\n"
                                                 "1 passed, 0 failed\n$")))
        << out_.str();
}

TEST_F(Verify, ReportsTheFirstFrameWhoseStateDiffers) {
    struct Case {
        std::string steps;
        int every;
        std::string message;
    };
    const Case cases[] = {
        // The leak lands in the profile without a frame; the next frame's state shows it.
        {"frames 3\nverify leak\nframes 3\n", 1,
         "t.txt:4: state differs at frame 4 \\(time 0.066s\\) between the first run and the second run in "
         "this "
         "process: [0-9a-f]{16}, [0-9a-f]{16}; they last agreed at frame 3\n$"},
        // Compared every second frame: the first compared frame after it.
        {"frames 3\nverify leak\nframes 3\n", 2,
         "t.txt:4: state differs at frame 4 .*; they last agreed at frame 2\n$"},
        {"frames 2\nframes 1\nverify leak\n", 1,
         "t.txt:end: the state after the last step \\(frame 3\\) differs between the first run and the "
         "second run "
         "in this process: [0-9a-f]{16}, [0-9a-f]{16}; they last agreed at frame 3\n$"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.steps);
        o_.every = k.every;
        EXPECT_EQ(verify(k.steps), 4);
        EXPECT_TRUE(std::regex_search(err(), std::regex(k.message))) << err();
        EXPECT_NE(out_.str().find("FAIL"), std::string::npos);
    }
}

TEST_F(Verify, ComparesTheFreshProcessToo) {
    edit_fresh = [](moxie::app::TracedRun& t) { t.trace.at(2).hash = "0000000000000000"; };
    EXPECT_EQ(verify("frames 5\n"), 4);
    EXPECT_TRUE(
        std::regex_search(err(), std::regex("t.txt:2: state differs at frame 3 .* between the first run and "
                                            "a fresh process: [0-9a-f]{16}, 0000000000000000; they last "
                                            "agreed at frame 2\n")))
        << err();
    // A run that stopped early: its last state is where it ended.
    edit_fresh = [](moxie::app::TracedRun& t) { t.trace.resize(3); };
    EXPECT_EQ(verify("frames 5\n"), 4);
    EXPECT_NE(err().find("the first run ended at frame 5 and a fresh process at frame 3; they last agreed at "
                         "frame 2"),
              std::string::npos)
        << err();
}

TEST(VerifyCommand, RunsAScenarioInThreeProcessesAndKeepsItsOwnVerdict) {
    TempDir dir;
    dir.write("ok.txt",
              "load-file " + repo_path("scenarios/fixtures/menu.json") + "\npress \"Play\"\nframes 2\n");
    dir.write("fails.txt", "load-file " + repo_path("scenarios/fixtures/menu.json") +
                               "\nexpect text /Canvas/Home/Coins \"5\"\n");
    const auto r = run_moxie({"verify", "--data", MOXIE_DATA_DIR, "ok.txt", "fails.txt"}, "", dir.path);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.out,
              "seed 1\nok   ok.txt (3 frames, 0.050s; 3 runs agree)\n"
              "FAIL fails.txt (the runs agree; an expectation failed)\n1 passed, 1 failed\n");
    EXPECT_NE(r.err.find("fails.txt:2: frame 0, time 0.000s: expect text /Canvas/Home/Coins \"5\""),
              std::string::npos)
        << r.err;
    EXPECT_EQ(run_moxie({"verify", "--data", MOXIE_DATA_DIR, "none.txt"}, "", dir.path).code, 3);
    EXPECT_EQ(run_moxie({"verify", "--help"}).out.find("trace-only"), std::string::npos);
}

}  // namespace
