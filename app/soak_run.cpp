// `moxie soak`: each scene soaked in a process of its own, so that a crash or a sanitizer's stop still
// leaves the steps that led there; the parent writes the scenario of each failure and replays it once.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/commands.h"
#include "app/processes.h"
#include "app/run.h"
#include "app/soak.h"
#include "app/text.h"
#include "host/World.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer through a macro and Clang through __has_feature, so both are
// asked. The Clang test sits in a nested #if because a preprocessor without __has_feature could
// not parse the call in the same condition.
#define MOXIE_SOAK_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOXIE_SOAK_LSAN 1
#endif
#endif
#ifdef MOXIE_SOAK_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace moxie::app {

namespace {

using clock = std::chrono::steady_clock;

// ---- the records a soak's process sends its parent: a kind and a payload, each a length-prefixed field

void put_record(std::string& buf, char kind, const std::string& payload) {
    // The kind is a one-character field: 'L' carries a scenario line about to run, 'A' replaces
    // the last such line, and 'R' holds the encoded result. take_records handles these three and
    // skips over other kinds.
    put_field(buf, std::string(1, kind));
    put_field(buf, payload);
}

// Writes ten fixed fields, then the peaks, then the host warnings, each variable part preceded by
// its count. decode reads them back by position, so a field added or moved here must be changed
// there too. The scene name and the lines are left out: the parent knows the scene and has already
// received the lines.
std::string encode(const SoakResult& r) {
    std::string b;
    for (const std::string& f :
         {std::to_string(static_cast<int>(r.end)), r.message, r.expectation, std::to_string(r.frame),
          std::to_string(r.time_us), r.at_scene, std::to_string(std::llround(r.wall_seconds * 1e6)),
          std::to_string(r.steps), std::to_string(r.loads), std::to_string(r.peaks.size())})
        put_field(b, f);
    for (const auto& [scene, p] : r.peaks) {
        put_field(b, scene);
        // No count is written for the peak numbers, because the array in SoakPeaks has the same
        // fixed size on both sides of the pipe.
        for (std::size_t n : p.peak) put_field(b, std::to_string(n));
    }
    put_field(b, std::to_string(r.host_warnings.size()));
    for (const auto& [text, seen] : r.host_warnings) {
        put_field(b, text);
        put_field(b, std::to_string(seen.first));
        put_field(b, std::to_string(seen.second));
    }
    return b;
}

// Returns false when a field is missing, a number does not parse or bytes are left over. By then r
// may be partly filled, so the caller must drop it; take_records does so by decoding into a local.
bool decode(const std::string& b, SoakResult& r) {
    std::size_t pos = 0;
    // Must match the number of fixed fields encode writes. The tenth is the count of peak entries
    // that follow.
    std::string f[10];
    for (auto& x : f)
        if (!take_field(b, pos, x)) return false;
    try {
        r.end = static_cast<SoakEnd>(std::stoi(f[0]));
        r.message = f[1];
        r.expectation = f[2];
        r.frame = std::stoll(f[3]);
        r.time_us = std::stoll(f[4]);
        r.at_scene = f[5];
        // The wall time travels as whole microseconds: 1.25 s is sent as 1250000 and becomes 1.25
        // again here.
        r.wall_seconds = static_cast<double>(std::stoll(f[6])) * 1e-6;
        r.steps = std::stoll(f[7]);
        r.loads = std::stoll(f[8]);
        const std::size_t n = std::stoull(f[9]);
        for (std::size_t i = 0; i < n; ++i) {
            std::string scene, c;
            if (!take_field(b, pos, scene)) return false;
            SoakPeaks& p = r.peaks[scene];
            for (auto& k : p.peak) {
                if (!take_field(b, pos, c)) return false;
                k = std::stoull(c);
            }
        }
        std::string count;
        if (!take_field(b, pos, count)) return false;
        for (std::size_t i = 0, m = std::stoull(count); i < m; ++i) {
            std::string text, times, frame;
            if (!take_field(b, pos, text) || !take_field(b, pos, times) || !take_field(b, pos, frame))
                return false;
            // The pair is how often the warning was seen, then the frame at which it first
            // appeared, in the order encode wrote them and peaks_text prints them.
            r.host_warnings[text] = {std::stoll(times), std::stoll(frame)};
        }
    } catch (...) {
        return false;
    }
    return pos == b.size();
}

// sigabbrev_np gives the name without its prefix, or null for a number it does not know. Signal 6
// becomes "signal 6 (SIGABRT)"; an unknown one keeps just the number.
std::string signal_text(int sig) {
    const char* name = sigabbrev_np(sig);
    return "signal " + std::to_string(sig) + (name ? std::string(" (SIG") + name + ")" : "");
}

// Takes a status as waitpid reports it. The text is made to follow the word "ended" or "crashes",
// as in "ended with status 1".
std::string ended_text(int status) {
    if (WIFSIGNALED(status)) return "on " + signal_text(WTERMSIG(status));
    return "with status " + std::to_string(WEXITSTATUS(status));
}

// A file in the temporary folder that a child's standard error goes to.
struct ErrFile {
    ErrFile() {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        path = (base / "moxie-soak-XXXXXX").string();
        // mkstemp overwrites the six X characters in place, which is why it gets the string's own
        // buffer. Afterwards path holds the real name, which tail and the destructor use.
        fd = mkstemp(path.data());
        if (fd < 0) throw std::runtime_error("cannot make a temporary file in " + base.string());
    }
    ~ErrFile() {
        // Closes and removes the file, so whatever is needed from it must be read with tail before
        // the object goes. A child that leaves through _exit never runs this, and so cannot delete
        // the file its parent still has to read.
        if (fd >= 0) ::close(fd);
        ::unlink(path.c_str());
    }
    ErrFile(const ErrFile&) = delete;
    ErrFile& operator=(const ErrFile&) = delete;
    // The last `max` bytes written to it.
    std::string tail(std::size_t max = 4000) const {
        std::ifstream in(path, std::ios::binary);
        std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // With 5000 bytes written and a limit of 4000, the result is the mark followed by the
        // bytes from offset 1000 on. The mark comes on top of the limit.
        if (s.size() > max) s = "…" + s.substr(s.size() - max);
        return s;
    }
    std::string path;
    int fd = -1;
};

// "runtime error:" is the wording of UndefinedBehaviorSanitizer, while "Sanitizer" is part of the
// names that the address and leak reports carry. The test is textual, so the text passed in must
// still contain one of these.
bool has_sanitizer_report(const std::string& err) {
    return err.find("runtime error:") != std::string::npos || err.find("Sanitizer") != std::string::npos;
}

// What the parent holds for one running scene. data gathers raw pipe bytes, lines the steps
// announced so far, and result stays empty until an 'R' record decodes. An empty result at the end
// of the process is how a crash is recognised.
struct Child {
    std::string data;
    std::size_t pos = 0;  // of the next record in `data`
    std::vector<std::string> lines;
    std::optional<SoakResult> result;
    std::unique_ptr<ErrFile> err;
};

// The child's side: soak the scene, telling the parent each line before it runs.
[[noreturn]] void soak_child(int fd, const std::string& scene, const SoakOptions& o,
                             clock::time_point deadline) {
    // Each record goes out in a write of its own instead of being gathered, so that a line is
    // already with the parent if its step kills the process.
    const auto send = [fd](char kind, const std::string& payload) {
        std::string b;
        put_record(b, kind, payload);
        write_all(fd, b);
    };
    SoakResult r;
    try {
        r = soak_scene(
            scene, o, deadline, [&](const std::string& l) { send('L', l); },
            [&](const std::string& l) { send('A', l); });
    } catch (const std::exception& e) {
        r.scene = scene;
        r.end = SoakEnd::internal;
        r.message = std::string("internal error: ") + e.what();
    }
#ifdef MOXIE_SOAK_LSAN
    // Everything the run made is gone now; what is still allocated and unreachable leaked.
    if (r.end == SoakEnd::clean || r.end == SoakEnd::budget) {
        // The recoverable form of the check returns instead of ending the process, which leaves
        // time to send the result below. Other ends are not checked, so that a leak does not
        // replace the fault already found.
        if (__lsan_do_recoverable_leak_check() != 0) {
            r.end = SoakEnd::sanitizer;
            r.message = "LeakSanitizer found memory leaked by the end of the run";
        }
    }
#endif
    // Sent last, after the leak check has had its chance to change the end. A process that dies
    // before this point sends no result and is counted as crashed.
    send('R', encode(r));
    ::close(fd);
    std::cout.flush();
    std::cerr.flush();
    // _exit skips static destructors and atexit handlers, which belong to the parent's copy of the
    // state. It flushes no streams either, hence the two flushes above.
    _exit(0);
}

// Reads the complete records in the child's buffer.
void take_records(Child& c) {
    for (;;) {
        // Reading goes through a copy of the position, and c.pos moves only once both fields are
        // there. A record cut in two by a read thus stays in the buffer and is tried again from
        // its start when more bytes arrive.
        std::size_t p = c.pos;
        std::string kind, payload;
        if (!take_field(c.data, p, kind) || !take_field(c.data, p, payload)) return;
        c.pos = p;
        if (kind == "L") {
            c.lines.push_back(payload);
        } else if (kind == "A") {
            // An 'A' record amends the newest line: an empty payload takes it back, any other text
            // replaces it. After the lines "a" and "b", an amendment "c" leaves "a" and "c". With
            // no lines there is nothing to amend.
            if (c.lines.empty()) continue;
            if (payload.empty())
                c.lines.pop_back();
            else
                c.lines.back() = payload;
        } else if (kind == "R") {
            SoakResult r;
            // A result that does not decode is dropped, so the scene then counts as having ended
            // without one.
            if (decode(payload, r)) c.result = std::move(r);
        }
        // Erasing shifts the remaining bytes, so it waits until enough has been consumed instead
        // of running for each record. The position must go back to 0 with it, as it is an offset
        // into data.
        if (c.pos > 65536) {
            c.data.erase(0, c.pos);
            c.pos = 0;
        }
    }
}

// ---- replaying a written scenario once, in a process of its own (it may crash as the soak did)

struct Replay {
    bool done = false;  // the run ended with a result
    ScenarioResult result;
    int status = 0;
    std::string err;
};

// Runs the file through run_scenario in a single child and collects its encoded result, exit
// status and the end of its standard error. What the scenario prints goes into a stream that is
// thrown away. The call blocks until the child has ended.
Replay replay(const std::string& file, const SoakOptions& o) {
    Replay out;
    ErrFile err;
    std::string data;
    ProcessTasks t;
    t.count = 1;
    t.child = [&](std::size_t, int fd) {
        ::dup2(err.fd, 2);
        RunConfig cfg;
        cfg.data_dir = o.data_dir;
        cfg.time_limit = 1e9;
        std::ostringstream quiet;
        ScenarioResult r = run_scenario(file, cfg, quiet);
#ifdef MOXIE_SOAK_LSAN
        __lsan_do_recoverable_leak_check();  // its report lands in the file read below
#endif
        write_all(fd, encode_result(r));
    };
    t.received = [&](std::size_t, std::string_view bytes) { data.append(bytes); };
    t.ended = [&](std::size_t, int status) { out.status = status; };
    run_processes(t);
    std::size_t pos = 0;
    // A child that crashed sent no complete result, so decoding fails and done stays false; status
    // then tells how it ended.
    out.done = decode_result(data, pos, out.result);
    out.err = err.tail();
    return out;
}

// Whether the replay shows what the soak found, said in a few words.
std::string replay_verdict(const SoakResult& r, const std::string& file, std::size_t file_lines,
                           const SoakOptions& o, bool& same) {
    const Replay p = replay(file, o);
    const std::string last = std::to_string(file_lines);
    same = false;
    switch (r.end) {
        case SoakEnd::violation:
            if (p.done && p.result.code == exit_expectation &&
                p.result.message.rfind(file + ":" + last + ":", 0) == 0) {
                same = true;
                return "fails at its last line, line " + last + ", as found";
            }
            break;
        case SoakEnd::crash:
            // Either a dead process or an internal error caught inside it counts as the same
            // crash. The status is worth printing just when there was no result.
            if (!p.done || p.result.code == exit_internal) {
                same = true;
                return p.done ? "ends in an internal error, as found"
                              : "crashes " + ended_text(p.status) + ", as found";
            }
            break;
        case SoakEnd::sanitizer:
            // The kinds of report are not compared: a report of one kind stands for a report of
            // another.
            if (has_sanitizer_report(p.err)) {
                same = true;
                return "brings the same kind of sanitizer report";
            }
            break;
        default:
            return "";
    }
    std::string what =
        p.done ? "exit " + std::to_string(p.result.code) : "the run ended " + ended_text(p.status);
    // Keeps the first line of the message, so that the verdict fits in its parentheses. Without a
    // newline, find gives npos and substr takes the whole text.
    if (p.done && !p.result.message.empty())
        what += ": " + p.result.message.substr(0, p.result.message.find('\n'));
    return "DOES NOT replay the fault (" + what + ")";
}

// getline drops the line ends and each line gets one back, so the result ends in a newline even if
// the text did not. An empty text gives an empty result.
std::string indent(const std::string& text, const std::string& by) {
    std::string out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out += by + l + "\n";
    return out;
}

// Two decimals below ten seconds and one from there on: 3.14159 gives "3.14s" and 12.34 gives
// "12.3s".
std::string secs(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, s < 10 ? "%.2fs" : "%.1fs", s);
    return buf;
}

std::string peaks_text(const SoakResult& r) {
    std::string out;
    std::size_t width = 0;
    // The longest scene name sets the column, so the peaks of all scenes line up below each other.
    for (const auto& [scene, p] : r.peaks) width = std::max(width, scene.size());
    for (const auto& [scene, p] : r.peaks) {
        out += "       " + scene + std::string(width - scene.size(), ' ') + "  peak";
        for (int k = 0; k < soak_count_kinds; ++k)
            out += std::string(k ? "," : "") + " " + soak_count_name(k) + " " + std::to_string(p.peak[k]);
        out += "\n";
    }
    for (const auto& [text, seen] : r.host_warnings)
        out += "       note: " + text + " (" + std::to_string(seen.first) +
               (seen.first == 1 ? " time" : " times") + ", first at frame " + std::to_string(seen.second) +
               ")\n";
    return out;
}

}  // namespace

int soak_main(const SoakOptions& o, std::ostream& out, std::ostream& err) {
    // The build list, read once here: scene names are looked up in it, never turned into paths.
    std::vector<std::string> build;
    {
        // This World lives in a block of its own and is gone before the first child process
        // starts, so the children do not inherit a loaded one. Errors in the data end the command
        // here, before anything is soaked.
        host::World w;
        w.set_data_root(o.data_dir);
        std::vector<std::string> errors;
        w.load_data(&errors);
        for (const auto& e : errors) err << "error: " << e << "\n";
        if (!errors.empty()) return exit_invalid;
        build = w.build_list();
    }
    std::vector<std::string> scenes;
    std::vector<int> positions;
    // "all" has this meaning when it is the sole word; next to other names it is looked up like a
    // scene. The full soak follows the build order, a list of names its own order.
    const bool all = o.scenes.empty() || (o.scenes.size() == 1 && o.scenes[0] == "all");
    for (std::size_t i = 0; i < build.size(); ++i)
        if (all) {
            scenes.push_back(build[i]);
            positions.push_back(static_cast<int>(i));
        }
    if (!all)
        for (const auto& name : o.scenes) {
            auto it = std::find(build.begin(), build.end(), name);
            if (it == build.end()) {
                err << "error: scene " << quote(name) << " is not in the build list"
                    << did_you_mean(name, build) << "\n";
                return exit_usage;
            }
            scenes.push_back(name);
            // The place in the build list is kept beside the name, since file_for numbers the
            // scenario files by it.
            positions.push_back(static_cast<int>(it - build.begin()));
        }
    if (scenes.empty()) {
        err << "error: no scene to soak: the build list is empty\n";
        return exit_usage;
    }
    std::error_code ec;
    fs::create_directories(o.out_dir, ec);
    if (!fs::is_directory(o.out_dir, ec)) {
        err << "error: cannot make the folder " << o.out_dir << " for failing scenarios\n";
        return exit_usage;
    }

    // At least one job, and no more than there are scenes, because the share below is computed
    // from the processes that really run side by side. With 8 jobs asked for, 3 scenes and a
    // budget of 60 s, jobs is 3 and each scene gets 60 * 3 / 3 = 60 s.
    const int jobs = std::max(1, std::min<int>(o.jobs, static_cast<int>(scenes.size())));
    // Each scene's share of the wall-clock budget: the soak as a whole stays within it.
    const double share = o.budget_wall > 0 ? o.budget_wall * jobs / static_cast<double>(scenes.size()) : 0.0;
    out << "seed " << o.seed << "\n";
    out << "soaking " << scenes.size() << (scenes.size() == 1 ? " scene" : " scenes") << " for "
        << secs(o.seconds) << " of simulated time each, " << jobs << " at a time";
    if (share > 0) out << ", within " << secs(o.budget_wall) << " of wall time";
    out << "\n";
    out.flush();

    const auto started = clock::now();
    std::vector<std::optional<SoakResult>> results(scenes.size());
    std::vector<std::string> stderr_tails(scenes.size());
    // The index of the first scene not yet reported. Scenes finish in any order but are printed in
    // list order, so finished results wait here until those before them are in.
    std::size_t reported = 0;
    int code = exit_ok;
    std::size_t clean = 0, failed = 0;

    // The name follows from the seed and the place in the build list alone: seed 7 and position 3
    // give soak-seed7-03.txt. Soaking again with the same seed therefore overwrites the earlier
    // file.
    const auto file_for = [&](std::size_t i) {
        char name[64];
        std::snprintf(name, sizeof name, "soak-seed%llu-%02d.txt", static_cast<unsigned long long>(o.seed),
                      positions[i]);
        return (fs::path(o.out_dir) / name).lexically_normal().string();
    };
    const auto report = [&](std::size_t i) {
        SoakResult& r = *results[i];
        const std::string sim = seconds_text(r.time_us);
        const std::string stats = sim + " simulated in " + secs(r.wall_seconds) + " wall, " +
                                  std::to_string(r.steps) + " steps, " + std::to_string(r.loads) +
                                  (r.loads == 1 ? " scene load" : " scene loads");
        // Running out of wall time is no failure: the scene counts as clean, and the output says
        // that its simulated time was cut short.
        if (r.end == SoakEnd::clean || r.end == SoakEnd::budget) {
            ++clean;
            out << paint(o.colour, "32", "ok") << "   " << r.scene << " (" << stats
                << (r.end == SoakEnd::budget ? "; its share of the wall-clock budget ran out first" : "")
                << ")\n"
                << peaks_text(r);
            if (o.keep) {
                const std::string file = file_for(i);
                std::ofstream f(file);
                f << soak_scenario_text(r, o);
                out << "       scenario " << file << (f ? "" : " (cannot be written)") << "\n";
            }
            out.flush();
            return;
        }
        ++failed;
        if (r.end == SoakEnd::invalid) {
            code = combine_codes(code, exit_invalid);
            out << paint(o.colour, "31", "FAIL") << " " << r.scene << " (invalid)\n";
            err << indent(r.message, "  ");
            return;
        }
        if (r.end == SoakEnd::internal) {
            code = combine_codes(code, exit_internal);
            out << paint(o.colour, "31", "FAIL") << " " << r.scene << " (internal error)\n";
            err << indent(r.message, "  ");
            return;
        }
        code = combine_codes(code, exit_expectation);
        const std::string file = file_for(i);
        const std::string text = soak_scenario_text(r, o);
        std::ofstream f(file);
        f << text;
        // Closing flushes the text, so that a failed write shows in the test of f below and the
        // replay finds the complete file on disk.
        f.close();
        const std::string first = r.message.substr(0, r.message.find('\n'));
        out << paint(o.colour, "31", "FAIL") << " " << r.scene << ": " << first << "\n";
        // A crash has frame -1, because the process died before it could say where it was; the
        // place is then left out.
        if (r.frame >= 0)
            out << "       at frame " << r.frame << " (time " << sim << ") in scene " << r.at_scene
                << ", after " << r.steps << " steps\n";
        if (r.message.find('\n') != std::string::npos)
            out << indent(r.message.substr(first.size() + 1), "       ");
        // A sanitizer's report has already been joined to the message when the process ended, so
        // standard error is printed separately just for crashes.
        if (!stderr_tails[i].empty() && r.end == SoakEnd::crash) out << indent(stderr_tails[i], "       | ");
        out << peaks_text(r);
        if (!f) {
            out << "       (cannot write the scenario to " << file << ")\n";
            return;
        }
        bool same = false;
        const std::string verdict = replay_verdict(
            r, file, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), o, same);
        out << "       scenario " << file << "; `moxie run --data " << o.data_dir << " " << file << "` "
            << verdict << "\n";
        out.flush();
    };

    std::vector<Child> children(scenes.size());
    std::vector<clock::time_point> deadlines(scenes.size(), clock::time_point::max());
    ProcessTasks t;
    t.count = scenes.size();
    t.jobs = jobs;
    t.starting = [&](std::size_t i) {
        children[i].err = std::make_unique<ErrFile>();
        // Both streams are emptied before the process is forked, or the child would inherit the
        // buffered text and its own flush would print it a second time.
        out.flush();
        err.flush();
        // The clock starts with the scene's own process, not with the whole soak, so scenes
        // waiting for a free job lose nothing of their share. With no budget the deadline stays at
        // the largest time point.
        if (share > 0) deadlines[i] = clock::now() + std::chrono::microseconds(std::llround(share * 1e6));
    };
    t.child = [&](std::size_t i, int fd) {
        ::dup2(children[i].err->fd, 2);
        soak_child(fd, scenes[i], o, deadlines[i]);
    };
    t.received = [&](std::size_t i, std::string_view bytes) {
        children[i].data.append(bytes);
        take_records(children[i]);
    };
    t.ended = [&](std::size_t i, int status) {
        Child& c = children[i];
        // Picks up records completed by the last bytes before it is decided whether a result came.
        take_records(c);
        const std::string tail = c.err->tail();
        SoakResult r;
        if (c.result) {
            r = std::move(*c.result);
        } else {
            r.end = SoakEnd::crash;
            r.frame = -1;  // not known: the process died within the step
            r.message = "the soak's process ended " + ended_text(status) + " during the step on line " +
                        std::to_string(c.lines.size());
        }
        r.scene = scenes[i];
        r.lines = std::move(c.lines);
        // The report itself is on standard error. It is added when the message is a single line; a
        // longer message already carries its details.
        if (r.end == SoakEnd::sanitizer && !tail.empty() && r.message.find('\n') == std::string::npos)
            r.message += "\n" + tail;
        stderr_tails[i] = tail;
        results[i] = std::move(r);
        // Emptying the slot frees the buffers and deletes the temporary file, which is why the
        // tail was copied first. The loop that follows can start a replay, and so a nested
        // run_processes, from inside this callback.
        c = Child{};
        while (reported < scenes.size() && results[reported]) report(reported++);
    };
    run_processes(t);
    out << scenes.size() << (scenes.size() == 1 ? " scene" : " scenes") << " soaked in "
        << secs(std::chrono::duration<double>(clock::now() - started).count()) << ": " << clean << " clean, "
        << failed << " failed\n";
    out.flush();
    return code;
}

}  // namespace moxie::app
