// `moxie` as its users meet it: the scenario suite's failing cases with their exit codes and messages,
// the run's output contract, parallel runs, JUnit, the profile commands and usage errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "app/steps.h"
#include "moxie_process.h"

namespace {

using moxie::test::repo_path;
using moxie::test::run_moxie;
using moxie::test::TempDir;

// One failing scenario with the outcome its own header demands. The defaults, -1 and an empty
// pattern, stand for a header line that was not found; the test asserts on both, so a scenario
// without its header fails instead of being checked against nothing.
struct FailingCase {
    std::string file;
    int exit_code = -1;
    std::string stderr_pattern;
};

// Each file under scenarios/failing/ says in its first lines what it must end with:
// `# exit N` and `# stderr REGEX` (\n in the pattern is a line break).
std::vector<FailingCase> failing_cases() {
    std::vector<FailingCase> out;
    // The iterator does not descend into subfolders, and it throws when the folder is missing, so
    // a wrong path cannot pass as an empty suite.
    for (const auto& e : std::filesystem::directory_iterator(repo_path("scenarios/failing"))) {
        if (e.path().extension() != ".txt") continue;
        FailingCase c;
        c.file = e.path().string();
        std::ifstream in(e.path());
        std::string line;
        // The header ends at the first line that does not start with "# ", a blank line or a bare
        // "#" included. An exit or stderr line placed below that point is not seen.
        while (std::getline(in, line) && line.rfind("# ", 0) == 0) {
            // "# exit " is 7 characters, so "# exit 3" leaves "3" for stoi, which throws if no
            // number stands there.
            if (line.rfind("# exit ", 0) == 0) c.exit_code = std::stoi(line.substr(7));
            // "# stderr " is 9 characters; the rest of the line is kept as written, trailing
            // blanks included. A second such line would replace the first.
            if (line.rfind("# stderr ", 0) == 0) c.stderr_pattern = line.substr(9);
        }
        out.push_back(c);
    }
    // Directory order is unspecified; sorting by path keeps the order of the tests the same on
    // each machine.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return out;
}

// GoogleTest finds this through the namespace of FailingCase and uses it to print the parameter.
// Without it a failure would show the raw bytes of the struct. It has to stay in the same
// namespace as the type.
void PrintTo(const FailingCase& c, std::ostream* os) {
    *os << c.file;
}

// Adds nothing to the base class; it gives the parameterised test a name and access to GetParam().
class FailingScenario : public testing::TestWithParam<FailingCase> {};

TEST_P(FailingScenario, EndsWithItsExitCodeAndMessage) {
    const FailingCase& c = GetParam();
    // Both header checks are ASSERTs placed before the run: with a missing header the comparisons
    // below would mean nothing, and an empty regex would match whatever was printed.
    ASSERT_NE(c.exit_code, -1) << c.file << " lacks its `# exit N` line";
    ASSERT_FALSE(c.stderr_pattern.empty()) << c.file << " lacks its `# stderr REGEX` line";
    // No --seed is passed, so the run uses the default one, which the first line of the output
    // must show as 1.
    const auto r = run_moxie({"run", "--data", MOXIE_DATA_DIR, c.file});
    EXPECT_EQ(r.code, c.exit_code) << r.err;
    // regex_search accepts a match anywhere in stderr, so a header may quote just the telling part
    // of a message. Characters such as ( or . in it count as regex syntax unless escaped.
    EXPECT_TRUE(std::regex_search(r.err, std::regex(c.stderr_pattern))) << "stderr:\n"
                                                                        << r.err << "\npattern:\n"
                                                                        << c.stderr_pattern;
    // "seed 1\n" is 7 characters, and it must come first even when the scenario turns out to be
    // invalid.
    EXPECT_EQ(r.out.substr(0, 7), "seed 1\n");
    // The summary is 19 characters with its line break. The size is tested first because on
    // shorter output size() - 19 would wrap around and substr would throw.
    EXPECT_TRUE(r.out.size() >= 19 && r.out.substr(r.out.size() - 19) == "0 passed, 1 failed\n") << r.out;
}

// The file's stem becomes the last part of the test name, so failing/text_mismatch.txt runs as
// .../text_mismatch. GoogleTest wants these names unique and made of letters, digits and
// underscores, which limits how files in that folder may be called.
INSTANTIATE_TEST_SUITE_P(Suite, FailingScenario, testing::ValuesIn(failing_cases()),
                         [](const testing::TestParamInfo<FailingCase>& i) {
                             return std::filesystem::path(i.param.file).stem().string();
                         });

// The runner's own scenarios (the game's are checked by ctest).
std::vector<std::string> passing_scenarios() {
    // Takes the .txt files directly under scenarios/ whose names begin with "runner_", so the
    // failing/ subfolder stays out. They are sorted because the parallel test compares the output
    // with this order.
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(repo_path("scenarios")))
        if (e.path().extension() == ".txt" && e.path().filename().string().rfind("runner_", 0) == 0)
            out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs the passing files followed by one failed expectation and one invalid scenario on four
// workers, then checks the exit code, the order of the report and the JUnit file of that same run.
TEST(Run, ParallelRunKeepsFileOrderAndWritesJUnit) {
    TempDir dir;
    std::vector<std::string> files = passing_scenarios();
    const std::string failing = repo_path("scenarios/failing/text_mismatch.txt");
    const std::string invalid = repo_path("scenarios/failing/missing_class.txt");
    std::vector<std::string> args = {"run", "--data",  MOXIE_DATA_DIR,   "-j", "4", "--seed",
                                     "9",   "--junit", dir.file("r.xml")};
    args.insert(args.end(), files.begin(), files.end());
    args.push_back(failing);
    args.push_back(invalid);
    const auto r = run_moxie(args);
    // The invalid scenario outranks the failed expectation.
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out.substr(0, 7), "seed 9\n");
    // The text summary counts the failed and the invalid scenario together as 2 failed; the JUnit
    // file below separates them into one failure and one error.
    const std::string summary = std::to_string(files.size()) + " passed, 2 failed\n";
    EXPECT_EQ(r.out.substr(r.out.size() - summary.size()), summary) << r.out;
    // Results come in the order the files were named, whichever process finished first.
    std::size_t at = 0;
    for (const auto& f : files) {
        // Each search starts at the previous hit, so a result printed before its predecessor is
        // not found and the test stops there.
        const std::size_t p = r.out.find("ok   " + f, at);
        ASSERT_NE(p, std::string::npos) << f << "\n" << r.out;
        at = p;
    }
    EXPECT_GT(r.out.find("FAIL " + invalid), r.out.find("FAIL " + failing));
    // The scenario's mismatch has two sides: the observed "1000" is looked for on stderr here, and
    // the expected "999" in the XML below.
    EXPECT_NE(r.err.find("observed: \"1000\""), std::string::npos) << r.err;

    const std::string xml = dir.read("r.xml");
    // The total covers the passing files plus the two added by hand. The whole opening tag is
    // matched, so the order of its attributes is part of what is checked.
    EXPECT_NE(xml.find("<testsuites tests=\"" + std::to_string(files.size() + 2) +
                       "\" failures=\"1\" errors=\"1\">"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<testcase classname=\"scenario\" name=\"text_mismatch\""), std::string::npos);
    // Exit 1, a failed expectation, becomes a failure element; exit 3, a scenario that could not
    // be carried out, becomes an error element.
    EXPECT_NE(xml.find("<failure type=\"exit 1\""), std::string::npos);
    EXPECT_NE(xml.find("<error type=\"exit 3\""), std::string::npos);
    // Quotes from the message have to arrive escaped as &quot; in the XML.
    EXPECT_NE(xml.find("expected: &quot;999&quot;"), std::string::npos);
}

// Compares the complete stdout of two separate processes, so anything that varies between runs,
// such as a measured wall-clock time, would break this if it were printed there.
TEST(Run, SameSeedSameOutput) {
    const std::string f = repo_path("scenarios/runner_menu.txt");
    const auto a = run_moxie({"run", "--data", MOXIE_DATA_DIR, "--seed", "5", f});
    const auto b = run_moxie({"run", "--data", MOXIE_DATA_DIR, "--seed", "5", f});
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
}

// A CI matrix runs one shard per machine: together the shards run every file once, each in the order
// named, and the report and the JUnit file say which shard ran.
TEST(Run, ShardsTogetherRunEachFileOnce) {
    TempDir dir;
    std::vector<std::string> files;
    for (int i = 0; i < 7; ++i) {
        const std::string name = "s" + std::to_string(i) + ".txt";
        // Files s0 to s6 run 1 to 7 frames and hold no expectation, so each passes and only the
        // split between shards is under test.
        dir.write(name, "frames " + std::to_string(i + 1) + "\n");
        files.push_back(dir.file(name));
    }
    // Counts runs per path over all three shards; it lives outside the loop because the claim is
    // about their union.
    std::map<std::string, int> runs;
    for (int k = 1; k <= 3; ++k) {
        const std::string shard = std::to_string(k) + "/3";
        std::vector<std::string> args = {"run",     "--data",  MOXIE_DATA_DIR,
                                         "--shard", shard,     "--seed",
                                         "4",       "--junit", dir.file("r" + std::to_string(k) + ".xml")};
        // Named in an order of their own: shards follow the order given, not the names.
        args.insert(args.end(), files.rbegin(), files.rend());
        const auto r = run_moxie(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, 7), "seed 4\n");
        // Group 1 is the number of files the shard says it runs. One digit is enough for 7 files,
        // and "files?" also accepts a shard of a single file.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, std::regex("\nshard " + shard + ": ([0-9]) files?\n")))
            << r.out;
        std::string last;
        std::size_t count = 0;
        // Captures the path after "ok" up to the next blank, so the temporary folder's path must
        // not hold whitespace.
        const std::regex ok_line("ok   (\\S+) ");
        for (std::sregex_iterator it(r.out.begin(), r.out.end(), ok_line), end; it != end; ++it) {
            const std::string f = (*it)[1];
            ++runs[f];
            ++count;
            // In the order named: decreasing names here.
            if (!last.empty()) {
                EXPECT_LT(f, last);
            }
            last = f;
        }
        // The announced number must equal the number of result lines counted above.
        EXPECT_EQ(std::to_string(count), m[1].str());
        const std::string xml = dir.read("r" + std::to_string(k) + ".xml");
        EXPECT_NE(xml.find("<property name=\"seed\" value=\"4\"/><property name=\"shard\" value=\"" + shard +
                           "\"/>"),
                  std::string::npos)
            << xml;
    }
    // The two checks need each other: the size shows that no file was left out, and the count of 1
    // per path shows that none ran in two shards.
    ASSERT_EQ(runs.size(), files.size());
    for (const auto& [f, n] : runs) EXPECT_EQ(n, 1) << f;
    // More shards than files: some run nothing, which is no failure.
    const auto empty = run_moxie({"run", "--data", MOXIE_DATA_DIR, "--shard", "9/9", files[0], files[1]});
    EXPECT_EQ(empty.code, 0) << empty.err;
    EXPECT_NE(empty.out.find("shard 9/9: 0 files\n0 passed, 0 failed\n"), std::string::npos) << empty.out;
    // These cover K below 1, K above N, a missing slash, text in place of numbers, N of zero and a
    // negative K. Each must end as a usage error, 64, with the same message.
    for (const char* bad : {"0/3", "4/3", "3", "a/b", "1/0", "-1/2"}) {
        const auto r = run_moxie({"run", "--data", MOXIE_DATA_DIR, "--shard", bad, files[0]});
        EXPECT_EQ(r.code, 64) << bad;
        EXPECT_NE(r.err.find("--shard takes K/N with 1 <= K <= N (like 2/3)"), std::string::npos) << r.err;
    }
}

TEST(Run, FrameLengthComesFromTheCommandLine) {
    TempDir dir;
    dir.write("t.txt", "wait 1s\n");
    // One second in frames of 12.5 ms is 1000 / 12.5 = 80 frames exactly. The fraction matters:
    // cut to 12 ms, the frame count would differ.
    const auto r = run_moxie({"run", "--data", MOXIE_DATA_DIR, "--frame-ms", "12.5", dir.file("t.txt")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("(80 frames, 1.000s)"), std::string::npos) << r.out;
}

TEST(Usage, BadCommandLinesExit64AndHelpExits0) {
    // Exit 64 stands for a command line that makes no sense: no command, an unknown one, no
    // scenario named, or zero workers.
    EXPECT_EQ(run_moxie({}).code, 64);
    EXPECT_EQ(run_moxie({"frobnicate"}).code, 64);
    EXPECT_EQ(run_moxie({"run"}).code, 64);
    EXPECT_EQ(run_moxie({"run", "-j", "0", "x.txt"}).code, 64);
    for (const char* sub :
         {"run", "play", "check", "look", "tree", "profile", "record", "replay", "verify", "help"}) {
        const auto r = run_moxie({sub, "--help"});
        EXPECT_EQ(r.code, 0) << sub;
        EXPECT_NE(r.out.find("Usage:"), std::string::npos) << sub;
    }
    // A well-formed command naming a file that is not there ends with 3, not 64, and passes on the
    // system's reason.
    const auto missing = run_moxie({"run", "--data", MOXIE_DATA_DIR, "/nonexistent/s.txt"});
    EXPECT_EQ(missing.code, 3);
    EXPECT_NE(missing.err.find("/nonexistent/s.txt: cannot read: No such file or directory"),
              std::string::npos);
}

// What the runner reads itself (scenario files, `profile FILE`) is a regular file of at most 16 MiB:
// a FIFO is refused without waiting for a writer, a device without reading it.
TEST(Files, ScenariosAndProfilesAreRegularFilesOfBoundedSize) {
    TempDir dir;
    // Nobody opens the writing end of this FIFO, so an ordinary blocking open for reading would
    // hang the test here instead of failing it.
    ASSERT_EQ(mkfifo(dir.file("fifo.txt").c_str(), 0600), 0);
    {
        // Sparse: 17 MiB that take no room.
        std::ofstream big(dir.file("big.txt"), std::ios::binary);
        // Seeking to one byte before 17 MiB and writing a single byte gives a file of exactly 17
        // MiB, one over the limit.
        big.seekp(17 * 1024 * 1024 - 1);
        big.put('\n');
    }
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        std::string file, error;
    };
    const Case cases[] = {
        {"fifo.txt", "fifo.txt: cannot read: not a regular file"},
        {"/dev/zero", "/dev/zero: cannot read: not a regular file"},
        {"big.txt", "big.txt: file is larger than 16 MiB"},
        {"folder", "folder: cannot read: Is a directory"},
    };
    // Each bad file is tried twice: named on the command line as a scenario, then named by a
    // `profile` step inside a scenario.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        if (k.file != "folder") {  // a folder given to `run` is a list of scenarios
            // The names are relative to dir.path, which keeps the messages free of the temporary
            // folder's path, so stderr can be compared whole.
            const auto r = run_moxie({"run", "--data", MOXIE_DATA_DIR, k.file}, "", dir.path);
            EXPECT_EQ(r.code, 3);
            EXPECT_EQ(r.err, k.error + "\n");
        }
        dir.write("uses.txt", "profile " + k.file + "\n");
        const auto p = run_moxie({"run", "--data", MOXIE_DATA_DIR, "uses.txt"}, "", dir.path);
        EXPECT_EQ(p.code, 3);
        EXPECT_NE(p.err.find("uses.txt:1: frame 0, time 0.000s: profile " + k.file + "\n  error: " + k.error),
                  std::string::npos)
            << p.err;
    }
    // The text form of a profile holds 32-bit ints.
    dir.write("wide.txt", "int haveCoins 4294967296\n");
    dir.write("uses.txt", "profile wide.txt\n");
    const auto wide = run_moxie({"run", "--data", MOXIE_DATA_DIR, "uses.txt"}, "", dir.path);
    EXPECT_EQ(wide.code, 3);
    EXPECT_NE(wide.err.find("wide.txt:1: \"4294967296\" is not a 32-bit int"), std::string::npos) << wide.err;
}

TEST(Run, AFolderRunsTheScenariosDirectlyInItInNameOrder) {
    TempDir dir;
    // Makes suite and suite/deeper in one call; the scenario in the inner folder must not be
    // picked up.
    std::filesystem::create_directories(dir.file("suite/deeper"));
    std::filesystem::create_directory(dir.file("empty"));
    // b.txt is written before a.txt, so an order of creation would not pass for name order.
    dir.write("suite/b.txt", "frames 2\n");
    dir.write("suite/a.txt", "frames 1\n");
    // Ends in .txt but is no scenario; the exact output below shows that it is left out along with
    // notes.md and deeper/c.txt.
    dir.write("suite/CMakeLists.txt", "add_test(x)\n");
    dir.write("suite/notes.md", "not a scenario\n");
    dir.write("suite/deeper/c.txt", "frames 3\n");
    dir.write("empty/notes.md", "not a scenario\n");
    const auto r = run_moxie({"run", "--data", MOXIE_DATA_DIR, "--junit", "out.xml", "suite"}, "", dir.path);
    EXPECT_EQ(r.code, 0) << r.err;
    // The seconds are simulated time that follows from the frame count, so the whole output can be
    // compared exactly.
    EXPECT_EQ(r.out,
              "seed 1\nok   suite/a.txt (1 frames, 0.016s)\nok   suite/b.txt (2 frames, 0.033s)\n"
              "2 passed, 0 failed\n");
    EXPECT_NE(dir.read("out.xml").find("tests=\"2\""), std::string::npos);
    // A folder with no scenario in it is never a pass.
    const auto none = run_moxie({"run", "--data", MOXIE_DATA_DIR, "empty"}, "", dir.path);
    // Treated as a usage error, and found before anything is printed: stdout lacks even the seed
    // line.
    EXPECT_EQ(none.code, 64);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "error: empty is a folder with no scenario files (*.txt) in it\n");
    EXPECT_NE(run_moxie({"run", "--help"})
                  .out.find("A folder stands for the scenario files (*.txt) directly inside"),
              std::string::npos);
}

TEST(Help, StepsListsEveryRegisteredStep) {
    const auto r = run_moxie({"help", "steps"});
    ASSERT_EQ(r.code, 0);
    // The names come from the registry linked into this test program, the text from the moxie
    // binary, so a step known here but missing from the help is caught.
    for (const auto& name : moxie::app::StepRegistry::get().names()) {
        // Registered by runner_test.cpp and verify_test.cpp, so only in this program.
        if (name == "probe bump" || name == "verify leak") continue;
        // The line break and two blanks tie the name to the start of an entry, and the blank after
        // it stops a match inside a longer word.
        EXPECT_NE(r.out.find("\n  " + name + " "), std::string::npos) << name;
    }
}

TEST(Profile, ShowSetResetRoundTripThroughAScenario) {
    TempDir dir;
    const std::string db = dir.file("p.db");
    // The profile file does not exist yet; the first `set` creates it.
    EXPECT_EQ(run_moxie({"profile", "set", "--profile", db, "int", "haveCoins", "1200"}).code, 0);
    EXPECT_EQ(run_moxie({"profile", "set", "--profile", db, "float", "volume", "0.3"}).code, 0);
    EXPECT_EQ(run_moxie({"profile", "set", "--profile", db, "string", "player name", "Zoë \"Z\""}).code, 0);
    // One type per key: a float over an int is refused.
    const auto clash = run_moxie({"profile", "set", "--profile", db, "float", "haveCoins", "1.5"});
    EXPECT_EQ(clash.code, 64);
    EXPECT_NE(clash.err.find("\"haveCoins\" holds an int; reset it before storing a float"),
              std::string::npos)
        << clash.err;
    // Digits followed by other characters are refused rather than cut to 12, and the key n does
    // not appear in the listing below.
    EXPECT_EQ(run_moxie({"profile", "set", "--profile", db, "int", "n", "12x"}).code, 64);

    const auto shown = run_moxie({"profile", "show", "--profile", db});
    // Keys come out in name order, not in the order stored. A key with a blank is quoted, inner
    // quotes are escaped, and the ë stays as it is.
    EXPECT_EQ(shown.out, "int haveCoins 1200\nstring \"player name\" \"Zoë \\\"Z\\\"\"\nfloat volume 0.3\n");

    // What `show` prints is a profile a scenario can start from; the file itself is not written.
    dir.write("start.txt", shown.out);
    // Starts from the text form, changes a value and runs a frame, then does the same with the
    // database form. Both files must read as before afterwards, although the scenario wrote to its
    // preferences.
    dir.write("s.txt",
              "profile start.txt\n"
              "expect pref int haveCoins == 1200\n"
              "expect pref string \"player name\" == \"Zoë \\\"Z\\\"\"\n"
              "pref set int haveCoins 1\n"
              "frames 1\n"
              "profile p.db\n"
              "expect pref float volume == 0.3\n"
              "pref set float volume 0.9\n"
              "frames 1\n");
    const auto ran = run_moxie({"run", "--data", MOXIE_DATA_DIR, dir.file("s.txt")});
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_EQ(dir.read("start.txt"), shown.out);
    EXPECT_EQ(run_moxie({"profile", "show", "--profile", db}).out, shown.out);

    // With a key, `reset` removes that entry alone; without one, further down, it empties the
    // profile.
    EXPECT_EQ(run_moxie({"profile", "reset", "--profile", db, "volume"}).code, 0);
    EXPECT_EQ(run_moxie({"profile", "show", "--profile", db}).out,
              "int haveCoins 1200\nstring \"player name\" \"Zoë \\\"Z\\\"\"\n");
    EXPECT_EQ(run_moxie({"profile", "reset", "--profile", db}).code, 0);
    EXPECT_EQ(run_moxie({"profile", "show", "--profile", db}).out, "");
}

TEST(Profile, StringOverTheLimitIsRefusedAndTheProfileKept) {
    TempDir dir;
    const std::string db = dir.file("p.db");
    // The two sides of the limit: 65536 bytes are accepted, one more is refused.
    const std::string longest(65536, 'y'), too_long(65537, 'x');
    ASSERT_EQ(run_moxie({"profile", "set", "--profile", db, "string", "name", "Ann"}).code, 0);
    ASSERT_EQ(run_moxie({"profile", "set", "--profile", db, "string", "full", longest}).code, 0);
    // "name" already holds "Ann"; the refused value must not replace or remove it, which the last
    // check of this test confirms.
    const auto set = run_moxie({"profile", "set", "--profile", db, "string", "name", too_long});
    EXPECT_EQ(set.code, 64);
    EXPECT_NE(set.err.find("at most 65536 bytes; this one has 65537"), std::string::npos) << set.err;

    dir.write("s.txt", "profile fresh\npref set string name \"" + too_long + "\"\n");
    const auto ran = run_moxie({"run", "--data", MOXIE_DATA_DIR, dir.file("s.txt")});
    EXPECT_EQ(ran.code, 3);
    // Messages print at most 300 characters of stderr, which may contain the long string.
    EXPECT_NE(ran.err.find("s.txt:2"), std::string::npos) << ran.err.substr(0, 300);
    EXPECT_NE(ran.err.find("at most 65536 bytes; this one has 65537"), std::string::npos)
        << ran.err.substr(0, 300);
    EXPECT_EQ(run_moxie({"profile", "show", "--profile", db}).out,
              "string full \"" + longest + "\"\nstring name \"Ann\"\n");
}

TEST(LookAndTree, PrintTheSceneAfterOneFrame) {
    const std::string scene = repo_path("scenarios/fixtures/menu.json");
    const auto look = run_moxie({"look", "--data", MOXIE_DATA_DIR, "--scene", scene});
    EXPECT_EQ(look.code, 0) << look.err;
    // Compared in full, so the listing must also leave out what is hidden: Loadout does not appear
    // here, while `tree` below shows it.
    EXPECT_EQ(look.out,
              "scene RunnerMenu  frame 1  time 0.016s  timescale 1\n"
              "/Canvas/Home/Title  text \"Welcome\"\n"
              "/Canvas/Home/Coins  text \"1000\"\n"
              "/Canvas/Home/BtnPlay  button \"Play\"\n"
              "/Canvas/Home/BtnShop  button \"Shop\" (not interactable)\n"
              "/Canvas/Home/Progress  image fill 0.25\n"
              "/Canvas/Home/Volume  slider 0.5 (0..1)\n"
              "/Canvas/Home/Music  toggle on\n"
              "/Canvas/Home/PlayerName  input \"\"\n"
              "/Canvas/Hint  control \"touch me\"\n");
    const auto tree = run_moxie({"tree", "--data", MOXIE_DATA_DIR, "--scene", scene});
    EXPECT_EQ(tree.code, 0);
    // The tree tells an object hidden by itself from one hidden through its parent.
    EXPECT_NE(tree.out.find("  Loadout (hidden)\n    Heading (hidden by a parent)  [Text]\n"),
              std::string::npos)
        << tree.out;
    EXPECT_NE(tree.out.find("Director  [AudioSource, Animator]\n"), std::string::npos);

    // --scene takes a path, as above, or the name of a scene in the build list; an unknown name
    // ends with 3.
    const auto nope = run_moxie({"look", "--data", MOXIE_DATA_DIR, "--scene", "NoSuchScene"});
    EXPECT_EQ(nope.code, 3);
    EXPECT_NE(nope.err.find("scene \"NoSuchScene\" is not in the build list"), std::string::npos);
}

// An unwritable report or recording names the file system's own reason, so that a read-only disk is not
// taken for a missing folder; a recording that stops being written mid-session is reported, not lost.
TEST(Run, FilesThatCannotBeWrittenSayWhy) {
    TempDir dir;
    dir.write("s.txt", "frames 1\n");
    // A folder and a path in a missing folder cannot be opened for writing. /dev/full can be
    // opened, but writes to it fail as on a full disk, so it reaches the later error path.
    const struct {
        std::string target, cause;
    } cases[] = {
        {dir.path, "Is a directory"},
        {dir.file("missing/out.txt"), "No such file or directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        const std::string want = "moxie: cannot write " + c.target + ": " + c.cause + "\n";
        // The scenario itself passes, so the 70 comes from the report alone.
        const auto junit =
            run_moxie({"run", "--data", MOXIE_DATA_DIR, "--junit", c.target, "s.txt"}, "", dir.path);
        EXPECT_EQ(junit.code, 70) << c.target;
        EXPECT_EQ(junit.err, want);
        const auto record = run_moxie({"record", "--data", MOXIE_DATA_DIR, "--step", c.target}, "frames 1\n");
        // A recording that cannot be opened is refused at the start as a usage error, 64;
        // /dev/full fails once the session is being written, which gives 70.
        EXPECT_EQ(record.code, c.target == "/dev/full" ? 70 : 64) << c.target;
        EXPECT_EQ(record.err, want);
    }
}

}  // namespace

namespace {

// The screen with the world's map, compared with a golden file: the snapshot stays stable from run to
// run. (Regenerate with `moxie look --map --scene scenarios/fixtures/live_arena.json` after a wanted change.)
TEST(LookMap, MatchesTheGoldenSnapshotAndPlainLookLeavesTheMapOut) {
    const std::string scene = repo_path("scenarios/fixtures/live_arena.json");
    const auto look = run_moxie({"look", "--map", "--data", MOXIE_DATA_DIR, "--scene", scene});
    EXPECT_EQ(look.code, 0) << look.err;
    TempDir dir;
    std::string golden;
    {
        std::ifstream in(repo_path("tests/app/golden/live_arena_look.txt"));
        // Stream buffer iterators copy each character, line breaks and blanks included; formatted
        // reading would drop whitespace.
        golden.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A golden file that is missing or cannot be read leaves the string empty; stopping here tells
    // that apart from a changed screen.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(look.out, golden);
    const auto plain = run_moxie({"look", "--data", MOXIE_DATA_DIR, "--scene", scene});
    // Without --map the output must equal the golden text up to its map section, so one file
    // serves both forms.
    EXPECT_EQ(plain.out, golden.substr(0, golden.find("map  ")));

    // A map section that does not fit is reported with its file and place, and the rest still draws.
    dir.write("bad.json",
              "{\"name\": \"Bad\", \"map\": {\"rows\": 1, \"glyphs\": [{\"tag\": \"Player\"}, {\"class\": "
              "\"Nope\", "
              "\"glyph\": \"n\"}], \"watch\": [{\"label\": \"x\", \"field\": \"NoClass.f\"}], \"zoom\": 2},"
              " \"objects\": [{\"name\": \"P\", \"tag\": \"Player\"}]}");
    // Mistakes inside the map section do not stop the command: it exits with 0 and prints them on
    // stdout beside the map.
    const auto bad = run_moxie({"look", "--map", "--data", MOXIE_DATA_DIR, "--scene", dir.file("bad.json")});
    EXPECT_EQ(bad.code, 0) << bad.err;
    // Places are written as paths with indexes from 0, so /map/glyphs/1 is the second glyph. The
    // last string shows that a legend is still drawn for the player.
    for (const char* want : {"bad.json: /map/rows: a whole number from 3 to 200",
                             "bad.json: /map/glyphs/0: needs a \"glyph\" (or \"skip\": true)",
                             "bad.json: /map/glyphs/1/class: no class \"Nope\"",
                             "bad.json: /map/watch/0/field: no class \"NoClass\"",
                             "bad.json: /map/zoom: unknown key \"zoom\"", "legend:  @ you"})
        EXPECT_NE(bad.out.find(want), std::string::npos) << want << "\n" << bad.out;
    // Here "map" is not an object at all. That refuses the whole scene, even though --map is not
    // given.
    dir.write("notobj.json", "{\"name\": \"Bad2\", \"map\": [1], \"objects\": []}");
    const auto refused = run_moxie({"look", "--data", MOXIE_DATA_DIR, "--scene", dir.file("notobj.json")});
    EXPECT_EQ(refused.code, 3);
    EXPECT_NE(refused.err.find("/map: \"map\" must be an object"), std::string::npos) << refused.err;
}

TEST(Scenes, ListsTheBuildListAndMarksTheActiveScene) {
    TempDir dir;
    // The commands come from standard input: list the scenes, switch to another one, leave.
    const auto ok = run_moxie({"play", "--data", MOXIE_DATA_DIR, "--step", "--seed", "1", "--no-map",
                               "--scene", "SurvivalMenu", "--profile", dir.file("p.db")},
                              "scenes\nload CandyChallenge\nquit\n");
    EXPECT_EQ(ok.code, 0) << ok.err;
    // An inactive scene is indented by two blanks; the active one has "* " in their place.
    EXPECT_NE(ok.out.find("  0 CareerMenu\n"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("* 9 SurvivalMenu\n"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("scene CandyChallenge"), std::string::npos) << ok.out;
    EXPECT_EQ(ok.out.find("map  "), std::string::npos) << ok.out;
}

}  // namespace
