/*
 * Turns the command line into one subcommand's work and an exit code. run_main binds each option
 * to a local variable or to an options struct, lets CLI11 parse the arguments, then checks the
 * values that need more than a range test and hands them to the function that does the work. The
 * small commands (check, look, tree, profile) are done by the helpers at the top; the others only
 * get their settings filled in here. Results go to standard output and errors to standard error.
 * Bad usage, bad data and unexpected exceptions each end in an exit code of their own.
 */
#include "app/commands.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include "app/files.h"
#include "app/play.h"
#include "app/run.h"
#include "app/session.h"
#include "app/snapshot.h"
#include "app/soak.h"
#include "app/steps.h"
#include "app/sweep.h"
#include "app/text.h"
#include "app/verify.h"
#include "app/window/command.h"
#include "app/worldmap.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/log.h"

#ifndef MOXIE_DATA_DIR
// Used only when the build defines no folder itself; it is relative, so it depends on the working
// directory.
#define MOXIE_DATA_DIR "data"
#endif

namespace moxie::app {

namespace {

// Tries the environment first, then a data folder under the working directory, then the folder
// built in. A MOXIE_DATA that is set wins without a check that the folder exists. The result is
// only the starting value of --data, which replaces it when given.
std::string default_data_dir() {
    if (const char* d = std::getenv("MOXIE_DATA")) return d;
    std::error_code ec;
    // The error_code form turns a failed lookup into false. The throwing form could escape
    // run_main, which calls this outside its try blocks.
    if (std::filesystem::is_directory("data/scenes", ec)) return "data";
    return MOXIE_DATA_DIR;
}

// Colour is decided for descriptor 2, the stream written here, so redirecting standard output does
// not change how errors look.
void print_error(const std::string& msg) {
    std::cerr << paint(colour_enabled(2), "31", "error: ") << msg << "\n";
}

// Gathers the findings of the data folder and of the extra files first and prints them afterwards,
// so one bad file does not hide the next. Warnings are counted but leave the exit code at exit_ok;
// a single error makes it exit_invalid.
int cmd_check(const std::string& data, const std::vector<std::string>& files) {
    host::World world;
    world.set_data_root(data);
    std::vector<std::string> errors, warnings;
    world.check_data(errors, warnings);
    for (const auto& f : files) world.check_file(f, errors, warnings);
    for (const auto& w : warnings) std::cerr << "warning: " << w << "\n";
    for (const auto& e : errors) print_error(e);
    std::cout << "checked " << data << ": " << errors.size() << " errors, " << warnings.size()
              << " warnings\n";
    return errors.empty() ? exit_ok : exit_invalid;
}

// `look` and `tree`: a scene loaded and one frame run.
int cmd_show_scene(const std::string& data, const std::string& scene, const std::string& profile,
                   std::uint64_t seed, bool tree, bool map) {
    // The session is built first because it is what reports the data errors; the scene is loaded
    // only when there are none.
    SessionOptions so;
    so.data_dir = data;
    so.seed = seed;
    so.profile = profile;
    Session s(so, std::cout);
    for (const auto& e : s.data_errors()) print_error(e);
    if (!s.data_errors().empty()) return exit_invalid;
    try {
        // An empty result means there was no scene to start in, which is reported as bad data, not
        // as bad usage.
        if (load_start_scene(s, scene, ".").empty()) {
            print_error("no scene to load: the build list is empty");
            return exit_invalid;
        }
        s.frame();
    } catch (const StepError& e) {
        // Only step errors are handled here; other exceptions travel on to run_main and end as
        // internal errors.
        print_error(e.what());
        return exit_invalid;
    }
    std::cout << (tree ? scene_tree(s.world()) : screen_snapshot(s.world()));
    // The world view is added to the screen snapshot only, so a tree listing stays a tree listing.
    if (map && !tree) std::cout << world_view(s);
    return exit_ok;
}

// Keeps a key bare when it reads back as one word: `coins` stays as it is, while `best score`, an
// empty key or one with a quote, backslash or # goes through quote().
std::string pref_key(const std::string& k) {
    const bool plain = !k.empty() && k.find_first_of(" \t\"\\#\n") == std::string::npos;
    return plain ? k : quote(k);
}

// Returns null after printing the reason, so callers only test the pointer and return
// exit_invalid.
std::unique_ptr<host::Prefs> open_profile(const std::string& path) {
    std::string error;
    auto p = host::Prefs::open(path, error);
    if (!p) print_error("cannot open the profile: " + error);
    return p;
}

// A profile that does not exist counts as an empty one: the note goes to standard error, standard
// output stays empty and the exit code is exit_ok. A file that exists but cannot be opened is an
// error.
int cmd_profile_show(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::cerr << "(no profile at " << path << ")\n";
        return exit_ok;
    }
    auto p = open_profile(path);
    if (!p) return exit_invalid;
    for (const auto& e : p->entries()) {
        switch (e.type) {
            case host::Prefs::Type::Int:
                std::cout << "int " << pref_key(e.key) << " " << e.i << "\n";
                break;
            case host::Prefs::Type::Float:
                std::cout << "float " << pref_key(e.key) << " " << host::str(e.f) << "\n";
                break;
            case host::Prefs::Type::String:
                // String values are quoted whatever they hold, unlike keys, so an empty value
                // still shows as something on its line.
                std::cout << "string " << pref_key(e.key) << " " << quote(e.s) << "\n";
                break;
        }
    }
    return exit_ok;
}

// Checks the type and the value before the profile is opened, so a usage error in either leaves
// the store untouched. After that the key's present type is compared, and only then is the one
// matching setter called and the profile saved.
int cmd_profile_set(const std::string& path, const std::string& type, const std::string& key,
                    const std::string& value) {
    if (type != "int" && type != "float" && type != "string") {
        print_error("a profile entry is an int, a float or a string, not " + quote(type));
        return exit_usage;
    }
    // At most one of these is filled, the one matching the type, and the filled one later picks
    // the setter. For a string both stay empty.
    std::optional<long long> i;
    std::optional<double> f;
    // The order of the tests matters: parsing happens only for an int, and the range is read only
    // when parsing succeeded. 2147483647 passes; 2147483648 parses as a long long but is refused
    // here, so the later cast to int keeps the value.
    if (type == "int" && (!(i = parse_integer(value)) || *i < INT32_MIN || *i > INT32_MAX)) {
        print_error(quote(value) + " is not a 32-bit int");
        return exit_usage;
    }
    // Parsed as a double and narrowed to float when stored, so the entry holds the nearest float,
    // not every digit typed.
    if (type == "float" && !(f = parse_number(value))) {
        print_error(quote(value) + " is not a number");
        return exit_usage;
    }
    // The limit counts bytes, not characters: an é in UTF-8 uses two of them.
    if (type == "string" && value.size() > host::Prefs::max_string_bytes) {
        print_error(host::cat("a profile string holds at most ", host::Prefs::max_string_bytes,
                              " bytes; this one has ", value.size()));
        return exit_usage;
    }
    auto p = open_profile(path);
    if (!p) return exit_invalid;
    if (p->has_key(key)) {
        // One type per key for its life: a different type is refused, not converted.
        for (const auto& e : p->entries())
            if (e.key == key) {
                // The names must match the ones accepted for the type argument, because the two
                // are compared as text below; type is a std::string, so this compares contents and
                // not pointers.
                const char* have = e.type == host::Prefs::Type::Int     ? "int"
                                   : e.type == host::Prefs::Type::Float ? "float"
                                                                        : "string";
                // Storing the same type again is an ordinary overwrite. A different type is bad
                // usage, and the message picks its article by first letter: "an int" but "a float"
                // and "a string".
                if (type != have) {
                    print_error(quote(key) + " holds " + (have[0] == 'i' ? "an " : "a ") + have +
                                "; reset it before storing " + (type[0] == 'i' ? "an " : "a ") + type);
                    return exit_usage;
                }
            }
    }
    if (i) p->set_int(key, static_cast<int>(*i));
    if (f) p->set_float(key, static_cast<float>(*f));
    // Decided by the type and not by the value, because an empty string is a value that can be
    // stored.
    if (type == "string") p->set_string(key, value);
    p->save();
    return exit_ok;
}

// Deletes the named entries, or everything when no key is named, so a caller that builds the key
// list must not pass an empty one by accident. A missing profile file already has nothing in it
// and counts as success.
int cmd_profile_reset(const std::string& path, const std::vector<std::string>& keys) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return exit_ok;
    auto p = open_profile(path);
    if (!p) return exit_invalid;
    if (keys.empty()) {
        p->delete_all();
    } else {
        for (const auto& k : keys) {
            // An unknown key gets a note on standard error and nothing more: the remaining keys
            // are still deleted and the exit code stays exit_ok.
            if (!p->has_key(k)) std::cerr << "(no entry " << quote(k) << ")\n";
            p->delete_key(k);
        }
    }
    p->save();
    return exit_ok;
}

// Seeds stay within what the `seed` step takes, so a printed seed can be written into a scenario.
constexpr std::uint64_t max_seed = 0x7fffffffffffffffull;

// Joins two 32-bit draws into 64 bits and clears the top bit. With hi 0xffffffff and lo 0 the
// joined value is 0xffffffff00000000, and the mask makes it 0x7fffffff00000000, which --seed
// accepts again.
std::uint64_t system_seed() {
    std::random_device rd;
    const std::uint64_t hi = rd(), lo = rd();
    return ((hi << 32) | lo) & max_seed;
}

// Rounds to whole microseconds: 16.667 ms becomes 16667. The floor of 1 matters because live play
// divides by the frame length to count the frames that are due.
std::int64_t frame_us_of(double ms) {
    return std::max<std::int64_t>(1, std::llround(ms * 1000.0));
}

}  // namespace

// The options below hold references to the locals declared beside them, so those locals must live
// until parsing is over; until then they hold the defaults. Adding an option therefore takes three
// steps: a variable with its default, the add_option call, and its use in the matching branch at
// the end.
int run_main(int argc, char** argv) {
    CLI::App cli{"moxie: play, script, test and replay the game"};
    // Exactly one subcommand: none at all, or two, is a parse error. The chain of branches at the
    // end relies on this.
    cli.require_subcommand(1);
    // Lets an option that the subcommand does not know reach its parent, so `moxie run a.txt
    // --data d` works as well as `moxie --data d run a.txt`. Subcommands inherit the setting when
    // they are created, so this has to come before the first add_subcommand.
    cli.fallthrough();
    std::string data = default_data_dir();
    cli.add_option("--data", data, "the game's data folder (build.json, scenes/, templates/)");

    // One seed and one frame length serve every subcommand that calls add_run_options. They cannot
    // clash, since only one subcommand is parsed.
    std::uint64_t seed = 1;
    double frame_ms = 16.667;
    // Adds --seed and --frame-ms and returns the --seed option. Callers keep it when they must
    // know whether a seed was typed: the value 1 alone cannot tell a given 1 from the default,
    // while count() can.
    auto add_run_options = [&](CLI::App* c, const char* seed_help = "the run's random seed (default 1)") {
        CLI::Option* o =
            c->add_option("--seed", seed, seed_help)->check(CLI::Range(std::uint64_t{0}, max_seed));
        // The range runs from 0.001 ms, which is one microsecond and the shortest frame
        // frame_us_of can give, to 60000 ms, one minute.
        c->add_option("--frame-ms", frame_ms,
                      "frame length in milliseconds, fractions allowed (default 16.667)")
            ->check(CLI::Range(0.001, 60000.0));
        return o;
    };

    // ---- run
    auto* run = cli.add_subcommand(
        "run", "Run scenario files fast-forward; ends with the line \"N passed, N failed\"");
    std::vector<std::string> run_files;
    int jobs = 1;
    std::string junit;
    // Shared by run and verify, which both offer --time-limit; replay has no such option and sets
    // its own value later.
    double time_limit = 3600.0;
    run->add_option("files", run_files, "scenario files, or folders of them")->required();
    run->add_option("-j,--jobs", jobs, "scenarios run at once, each in a process of its own")
        ->check(CLI::Range(1, 256));
    run->add_option("--junit", junit, "also write the results as JUnit XML to this file");
    run->add_option("--time-limit", time_limit, "simulated seconds a scenario may last (exit code 2 beyond)")
        ->check(CLI::Range(0.0, 1e9));
    // Kept as text until parsing is over, because the slice is taken from the expanded file list,
    // which does not exist yet.
    std::string shard;
    run->add_option("--shard", shard,
                    "K/N: run only the K-th of N slices of the files (every N-th file from the K-th, in the "
                    "order named)");
    add_run_options(run);
    run->footer(
        "A folder stands for the scenario files (*.txt) directly inside it, in name order; a folder with "
        "none\n"
        "is bad usage. Scenario files are regular files of at most 16 MiB.\n"
        "Exit codes: 0 all passed, 1 an expectation failed, 2 a simulated-time limit was hit, 3 invalid "
        "scenario\n"
        "or scene data, 64 bad usage, 70 internal error. `moxie help steps` lists the steps.");

    // ---- play and record
    PlayOptions po;
    // Shared by play, record, window, look and tree, and left empty when no --profile is given.
    // Each reads empty in its own way: play and an interactive window put the default path in,
    // while record, a window snapshot, look and tree pass it on empty.
    std::string profile;
    // Play and record fill the same PlayOptions, so an option added here appears in both. The
    // --seed option is handed back so that each command can be asked for its own.
    auto add_play_options = [&](CLI::App* c) {
        c->add_option("--scene", po.scene,
                      "the scene to start in: a build-list name or a .json file (default: the first)");
        c->add_option("--profile", profile,
                      "the profile file (default: " + host::Prefs::default_path() + ")");
        c->add_flag("--step", po.step_mode, "time moves only when a step moves it (no real-time pacing)");
        c->add_flag("--no-map", po.no_map, "show the screen without the map of the world");
        c->add_flag(
            "--live", po.live,
            "a full-screen terminal game: arrows/WASD move, space is the main action, number keys press "
            "the listed controls, tab picks one, p pauses, : types a step, q quits");
        // A list of allowed values and not a range: 0.75 lies between two of them and is still
        // refused.
        c->add_option("--speed", po.speed, "live play: game time per real second (0.5, 1 or 2)")
            ->check(CLI::IsMember({0.5, 1.0, 2.0}));
        return add_run_options(c, "the game's random seed (default: drawn from the system, and printed)");
    };
    auto* play_cmd =
        cli.add_subcommand("play", "Play in the terminal: type steps, see the screen after each");
    CLI::Option* play_seed = add_play_options(play_cmd);
    auto* record =
        cli.add_subcommand("record", "Play and record it as a scenario with periodic state hashes");
    // Required here and offered only by record, so the presence of a file name is what sets a
    // recording apart from plain play.
    record->add_option("file", po.record_file, "the scenario file to write")->required();
    // Zero is refused, so the interval between hashes is at least one frame.
    record->add_option("--every", po.hash_every, "frames between state hashes (default 60)")
        ->check(CLI::Range(1, 1000000));
    CLI::Option* record_seed = add_play_options(record);
    record->footer(
        "Without --profile the recording starts from a fresh profile; with one, it starts from that "
        "profile's\n"
        "entries, written into the recording. Paths typed in steps are relative to FILE's folder.");
    auto* replay =
        cli.add_subcommand("replay", "Replay a recording and report the first frame whose state differs");
    std::string replay_file;
    replay->add_option("file", replay_file, "the recording")->required();
    add_run_options(replay);
    replay->footer(
        "Exit codes: 0 the same, 4 the state differs, 1 an expectation failed, 3 invalid recording.");

    // ---- verify
    auto* verify = cli.add_subcommand(
        "verify", "Run each scenario three times and report the first frame whose state differs");
    std::vector<std::string> verify_files;
    int verify_every = 1;
    // Set by an option in an empty group, which keeps it out of the help: it is meant for a
    // process that verify starts, not for a person.
    bool trace_only = false;
    verify->add_option("files", verify_files, "scenario files or recordings, or folders of them")->required();
    verify->add_option("--every", verify_every, "frames between state comparisons (default 1: every frame)")
        ->check(CLI::Range(1, 1000000));
    verify
        ->add_option("--time-limit", time_limit, "simulated seconds a scenario may last (exit code 2 beyond)")
        ->check(CLI::Range(0.0, 1e9));
    // The fresh-process run: prints its result and state hashes for the process that started it.
    verify->add_flag("--trace-only", trace_only)->group("");
    add_run_options(verify);
    verify->footer(
        "Each scenario runs twice in this process and once in a fresh one, its state hashed as every frame\n"
        "ends and after its last step. Exit codes: 0 the runs agree and the scenario passed, 4 the runs\n"
        "differ, otherwise the scenario's own (1 an expectation failed, 2 the simulated-time limit, 3 "
        "invalid).");

    // ---- window
    auto* window =
        cli.add_subcommand("window", "Play in a desktop window: the screen, the map, an inspector");
    // Holds the window's own scene, snapshot, frames and steps. Data folder, seed, frame length
    // and profile are copied in after parsing, because their defaults depend on whether a snapshot
    // was asked for.
    WindowOptions wo;
    window->add_option("--scene", wo.scene, "the scene to start in: a build-list name or a .json file");
    window->add_option(
        "--profile", profile,
        "the profile file (default: " + host::Prefs::default_path() + "; a fresh one with --snapshot)");
    window->add_option("--snapshot", wo.snapshot,
                       "draw the window into this PNG file, without a display, and end");
    // Zero is allowed and asks for no frame before the drawing. Since this option has a default,
    // only count() can tell later whether it was typed.
    window->add_option("--frames", wo.frames, "with --snapshot: frames run before drawing (default 1)")
        ->check(CLI::Range(0, 10000000));
    window->add_option("--steps", wo.steps, "with --snapshot: a scenario file whose steps run first");
    CLI::Option* window_seed =
        add_run_options(window, "the game's random seed (default: drawn from the system, and printed)");
    window->footer(
        "Clicks and keys become steps (press, pointer, axis, key), so a session saved as a scenario "
        "replays.\n"
        "Needs SDL2, Dear ImGui and libpng at build time (Debian: libsdl2-dev libimgui-dev libpng-dev).");

    // ---- sweep
    auto* sweep = cli.add_subcommand(
        "sweep", "Play solo levels with the autopilot over seeds; a table, CSV and SVG of win rate and time");
    // Options that CLI11 can check alone are written straight into this struct.
    SweepOptions sweep_o;
    // These three need parsers of their own, so they stay text here and are turned into numbers in
    // the sweep branch, each with its own error message.
    std::string sweep_levels = "1-10", sweep_shard, sweep_skills = "0.9";
    sweep->add_option("--levels", sweep_levels,
                      "A-B: the levels, or with --squad the arenas (1-based, default 1-10)");
    sweep->add_flag("--squad", sweep_o.squad, "squad matches in the arenas instead of solo levels");
    sweep->add_option("--skills", sweep_skills,
                      "the autopilot's skills, 0..1, comma-separated (default 0.9)");
    // Stored unchecked; the sweep branch refuses a text that is neither as-earned nor a weapon
    // slot.
    sweep->add_option(
        "--loadout", sweep_o.loadout,
        "as-earned (the dearest weapon the earlier levels' coins buy, default) or a weapon slot "
        "W0..W31, bought in the in-match shop before the fight");
    sweep->add_option("--seeds", sweep_o.seeds, "seeds per level, from --seed on (default 8)")
        ->check(CLI::Range(1, 100000));
    sweep
        ->add_option("--level-seconds", sweep_o.level_seconds,
                     "simulated seconds a level may last before it counts as lost (default 600)")
        ->check(CLI::Range(1.0, 86400.0));
    sweep->add_option("-j,--jobs", sweep_o.jobs, "runs at once, each in a process of its own")
        ->check(CLI::Range(1, 256));
    sweep->add_option("--shard", sweep_shard, "K/N: play only the K-th of N slices of the matrix");
    sweep->add_option("--csv", sweep_o.csv, "write every run as a line of this CSV file");
    sweep->add_option("--svg", sweep_o.svg, "draw win rate and median time per level into this SVG file");
    // One or more names after a single --merge; -1 means no upper limit.
    sweep->add_option("--merge", sweep_o.merge, "join these CSV files (shards) instead of playing")
        ->expected(1, -1);
    add_run_options(sweep, "the first seed (default 1)");
    sweep->footer(
        "Each run starts from a fresh profile with the level unlocked, buys its loadout in the in-match\n"
        "shop, plays it with `autoplay on SKILL` and\n"
        "records a win when the result screen is Mission Complete. Shards merged with --merge give the\n"
        "table, CSV and picture of the whole sweep.");

    // ---- soak
    auto* soak = cli.add_subcommand(
        "soak", "Play each scene like an impatient player, checking the run's invariants after every frame");
    SoakOptions soak_o;
    soak->add_option("--scenes", soak_o.scenes, "build-list names, or all (the default)");
    soak->add_option("--seconds", soak_o.seconds, "simulated seconds per scene (default 30)")
        ->check(CLI::Range(0.0, 1e7));
    soak->add_option("--budget-wall", soak_o.budget_wall,
                     "wall-clock seconds for the whole soak, shared by the scenes (default: no limit)")
        ->check(CLI::Range(0.0, 1e7));
    soak->add_option("-j,--jobs", soak_o.jobs, "scenes soaked at once, each in a process of its own")
        ->check(CLI::Range(1, 256));
    soak->add_option("--out", soak_o.out_dir, "the folder failing scenarios are written to (default .)");
    soak->add_flag("--keep", soak_o.keep, "write every scene's scenario, clean ones too");
    // Soak has a profile option of its own, kept apart from the shared one, so the default path is
    // not filled in for it.
    soak->add_option("--profile", soak_o.profile,
                     "start each scene from a copy of this profile (SQLite, or `moxie profile show` text)");
    add_run_options(soak);
    soak->footer(
        "Each failure is written as a scenario (soak-seedS-NN.txt, NN the scene's place in the build list)\n"
        "that `moxie run` replays to the same failure; the soak replays it once to confirm.\n"
        "Exit codes: 0 no fault found, 1 a fault found, 3 invalid data, 64 bad usage, 70 internal error.");

    // ---- check, look, tree
    auto* check = cli.add_subcommand("check", "Load and validate all scene data (and the given files)");
    // Extra files are optional: the data folder is checked even when this list is empty.
    std::vector<std::string> check_files;
    check->add_option("files", check_files, "extra scene or template files");
    // Used by look and tree only; play, record and window keep the scene in their own option
    // structs.
    std::string scene;
    auto* look = cli.add_subcommand("look", "Load a scene, run one frame and print the screen snapshot");
    look->add_option("--scene", scene, "a build-list name or a .json file (default: the first scene)");
    look->add_option("--profile", profile, "start from this profile (default: a fresh one)");
    bool look_map = false;
    look->add_flag("--map", look_map,
                   "also the world around the player: the map, the nearest characters, the watched facts and "
                   "the controls");
    add_run_options(look);
    auto* tree =
        cli.add_subcommand("tree", "Load a scene, run one frame and print its objects and components");
    tree->add_option("--scene", scene, "a build-list name or a .json file (default: the first scene)");
    tree->add_option("--profile", profile, "start from this profile (default: a fresh one)");
    add_run_options(tree);

    // ---- profile
    auto* prof = cli.add_subcommand("profile", "Read and edit the profile store");
    // `moxie profile` alone is a parse error, so one of show, set and reset is known to be present
    // when the branch below runs.
    prof->require_subcommand(1);
    // Starts as the default path, unlike the shared profile variable, because these commands need
    // a file to work on and have no use for an empty path.
    std::string profile_path = host::Prefs::default_path();
    prof->add_option("--profile", profile_path,
                     "the profile file (default: " + host::Prefs::default_path() + ")");
    auto* show = prof->add_subcommand("show", "Print every entry as TYPE KEY VALUE");
    auto* set = prof->add_subcommand("set", "Store an entry");
    std::string set_type, set_key, set_value;
    set->add_option("type", set_type, "int, float or string")->required();
    set->add_option("key", set_key, "the key (case-sensitive)")->required();
    set->add_option("value", set_value, "the value")->required();
    auto* reset = prof->add_subcommand("reset", "Delete the given entries, or every entry");
    std::vector<std::string> reset_keys;
    reset->add_option("keys", reset_keys, "keys to delete (default: all)");
    // The same option again on each subcommand, writing the same string, so it appears in their
    // help as well and may stand before or after the word show, set or reset.
    for (auto* c : {show, set, reset})
        c->add_option("--profile", profile_path,
                      "the profile file (default: " + host::Prefs::default_path() + ")");

    // ---- help
    auto* help = cli.add_subcommand("help", "`moxie help steps` lists every step of the scenario language");
    // Optional: without a topic the general help is printed.
    std::string topic;
    help->add_option("topic", topic, "steps");

    try {
        // Parsing has a try block of its own, so that a wrong command line is told apart from a
        // failure of the work itself.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a request for help as an exception too, with code 0. cli.exit prints the
        // help or the error and returns that code; its various nonzero codes are folded into
        // exit_usage, so callers see one number for bad usage.
        const int code = cli.exit(e);
        return code == 0 ? exit_ok : exit_usage;
    }

    try {
        // The common settings for run, verify and replay, each of which adjusts them before use.
        // The other commands copy what they need into their own structs.
        RunConfig rc;
        rc.data_dir = data;
        rc.seed = seed;
        rc.frame_us = frame_us_of(frame_ms);
        rc.time_limit = time_limit;
        // An App converts to true when it was parsed. Exactly one top-level subcommand is, so the
        // order of these branches does not matter.
        if (*run) {
            std::vector<std::string> files;
            if (std::string error; !expand_scenario_files(run_files, files, error)) {
                print_error(error);
                return exit_usage;
            }
            // Folders are expanded before the list is cut, so a slice is counted in scenario files
            // and not in the arguments typed. All shards must therefore be given the same
            // arguments, or their slices will not fit together.
            if (!shard.empty()) {
                std::string error;
                const auto k_n = parse_shard(shard, error);
                if (!k_n) {
                    print_error(error);
                    return exit_usage;
                }
                files = take_shard(files, k_n->first, k_n->second);
                // The text goes along as well, so the run still knows that it is only a slice.
                rc.shard = shard;
            }
            rc.colour = colour_enabled(1);
            return run_scenarios(files, rc, jobs, junit, std::cout, std::cerr);
        }
        if (*verify) {
            VerifyOptions vo;
            vo.run = rc;
            vo.every = verify_every;
            // The child's side of verify. It takes its one name as given, without expanding
            // folders, and writes only the encoded trace to standard output. The exit code is
            // exit_ok once the trace is written, whatever the scenario's own result was.
            if (trace_only) {
                if (verify_files.size() != 1) {
                    print_error("--trace-only takes one file");
                    return exit_usage;
                }
                std::cout << encode_traced(traced_run(verify_files.front(), vo));
                std::cout.flush();
                return exit_ok;
            }
            std::vector<std::string> files;
            if (std::string error; !expand_scenario_files(verify_files, files, error)) {
                print_error(error);
                return exit_usage;
            }
            // Set after the child branch has returned, so colour is decided only for the report a
            // person reads.
            vo.run.colour = colour_enabled(1);
            return verify_scenarios(files, vo, std::cout, std::cerr);
        }
        if (*sweep) {
            // Splits at the first dash: "3-7" has it at 1 and gives "3" and "7". Without a dash,
            // substr takes the whole text and b copies a, so "5" means level 5 alone. "7-3" is
            // refused because b is below a.
            const std::size_t dash = sweep_levels.find('-');
            const auto a = parse_integer(sweep_levels.substr(0, dash));
            const auto b = dash == std::string::npos ? a : parse_integer(sweep_levels.substr(dash + 1));
            if (!a || !b || *a < 1 || *b < *a || *b > 100000) {
                print_error("--levels takes A-B with 1 <= A <= B (like 1-100), not " + quote(sweep_levels));
                return exit_usage;
            }
            std::string skills_error;
            const auto skills = parse_sweep_skills(sweep_skills, skills_error);
            if (!skills) {
                print_error(skills_error);
                return exit_usage;
            }
            sweep_o.skills = *skills;
            // Called only to test the text; the slot it finds is dropped, and the sweep receives
            // the loadout as typed.
            if (!sweep_loadout_slot(sweep_o.loadout)) {
                print_error("--loadout takes as-earned or a weapon slot W0..W31, not " +
                            quote(sweep_o.loadout));
                return exit_usage;
            }
            // Both ends are known to lie in 1 to 100000 here, so they fit in an int.
            sweep_o.first_level = static_cast<int>(*a);
            sweep_o.last_level = static_cast<int>(*b);
            // Without --shard the two fields keep the defaults of SweepOptions.
            if (!sweep_shard.empty()) {
                std::string error;
                const auto k_n = parse_shard(sweep_shard, error);
                if (!k_n) {
                    print_error(error);
                    return exit_usage;
                }
                sweep_o.shard_k = k_n->first;
                sweep_o.shard_n = k_n->second;
            }
            sweep_o.data_dir = data;
            // The first of a row of seeds and not the only one: --seeds says how many follow from
            // here for each level.
            sweep_o.seed_base = seed;
            sweep_o.frame_us = rc.frame_us;
            return sweep_main(sweep_o, std::cout, std::cerr);
        }
        if (*soak) {
            // Soak takes the seed as it stands: unlike play it draws none from the system, so two
            // soaks without --seed both start from seed 1.
            soak_o.data_dir = data;
            soak_o.seed = seed;
            soak_o.frame_us = rc.frame_us;
            soak_o.colour = colour_enabled(1);
            return soak_main(soak_o, std::cout, std::cerr);
        }
        if (*replay) {
            // This makes the run compare its state with the hashes in the recording; run leaves it
            // at its default.
            rc.check_hashes = true;
            // Replay offers no --time-limit, so without this the default of 3600 would apply and
            // end a recording of more than one simulated hour.
            rc.time_limit = 1e9;
            std::cout << "seed " << rc.seed << "\n";
            const ScenarioResult r = run_scenario(replay_file, rc, std::cout);
            if (r.code == exit_ok) {
                // The count picks the ending: "1 state hash", but "2 state hashes" and "0 state
                // hashes".
                std::cout << "replay matched " << r.hashes << " state hash" << (r.hashes == 1 ? "" : "es")
                          << " through frame " << r.frames << " (" << seconds_text(r.time_us) << ")\n";
            } else {
                std::cerr << r.message;
            }
            return r.code;
        }
        if (*play_cmd || *record) {
            po.data_dir = data;
            // Holds only when a seed was typed. Play and record have separate --seed options bound
            // to the same variable, so the one that belongs to the parsed command must be asked
            // for its count.
            po.seed = seed;
            // A fresh game every time unless asked for a given one; the seed printed replays it.
            if (!(*play_cmd ? play_seed : record_seed)->count()) po.seed = system_seed();
            po.frame_us = frame_us_of(frame_ms);
            po.profile = profile;
            // Play continues the person's own profile. A recording leaves the path empty, so that
            // it does not depend on what the default profile holds at the moment.
            if (*play_cmd && po.profile.empty()) po.profile = host::Prefs::default_path();
            if (*play_cmd) po.record_file.clear();
            return play(po, std::cout, std::cerr);
        }
        if (*window) {
            // window_main() returns the function that opens the window, or null in a build without
            // one. It is tested before the options are, so such a build gives this message
            // whatever else was typed.
            if (!window_main()) {
#ifdef MOXIE_WINDOW_SWITCHED_OFF
                print_error("this moxie was built without the window (configured with -DMOXIE_WINDOW=OFF)");
#else
                print_error(std::string("this moxie was built without the window (install ") +
                            window_packages() + ", e.g. `apt-get install " + window_packages() +
                            "`, then build again)");
#endif
                return exit_usage;
            }
            // Refused instead of ignored, so nobody waits for steps that an interactive window
            // would not run. Steps are seen by their text, while --frames must be counted because
            // its default is already a number.
            if (wo.snapshot.empty() && (!wo.steps.empty() || window->count("--frames"))) {
                print_error("--steps and --frames go with --snapshot");
                return exit_usage;
            }
            wo.data_dir = data;
            // A snapshot keeps the fixed default seed, so the same command starts from the same
            // seed each time; an interactive window draws a new one unless --seed was typed.
            wo.seed = window_seed->count() || !wo.snapshot.empty() ? seed : system_seed();
            wo.frame_us = frame_us_of(frame_ms);
            // The && binds before the ?:, so the default path is used only when there is neither a
            // --profile nor a --snapshot. A snapshot without --profile passes an empty path and
            // leaves the person's profile alone.
            wo.profile = profile.empty() && wo.snapshot.empty() ? host::Prefs::default_path() : profile;
            return window_main()(wo, std::cout, std::cerr);
        }
        if (*check) return cmd_check(data, check_files);
        // Both commands share one function; tree->parsed() picks the output, and look_map stays
        // false for tree because only look has --map.
        if (*look || *tree) return cmd_show_scene(data, scene, profile, seed, tree->parsed(), look_map);
        if (*prof) {
            if (*show) return cmd_profile_show(profile_path);
            if (*set) return cmd_profile_set(profile_path, set_type, set_key, set_value);
            if (*reset) return cmd_profile_reset(profile_path, reset_keys);
        }
        // An unknown topic is bad usage, while no topic at all prints the general help and
        // succeeds.
        if (*help) {
            if (topic == "steps") {
                std::cout << steps_help();
                return exit_ok;
            }
            if (!topic.empty()) {
                print_error("no help topic " + quote(topic) + " (try `moxie help steps`)");
                return exit_usage;
            }
            std::cout << cli.help();
            return exit_ok;
        }
    } catch (const StepError& e) {
        // Bad steps or scene data are the caller's input, so they end in exit_invalid. This
        // handler stands before the general one so that they are not reported as internal errors.
        print_error(e.what());
        return exit_invalid;
    } catch (const std::exception& e) {
        std::cerr << "moxie: internal error: " << e.what() << "\n";
        return exit_internal;
    }
    // Reached only if no branch returned. Parsing lets exactly one subcommand through and each
    // branch returns, so this is a fallback for a subcommand added without a branch.
    return exit_usage;
}

}  // namespace moxie::app
