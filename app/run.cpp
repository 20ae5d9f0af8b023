/*
 * Runs scenarios and turns each into a ScenarioResult, then prints a line for each and a summary,
 * with a JUnit report on request. Both text and file scenarios end up in run_parsed, which drives
 * one Session step by step. With one job this happens in the calling process; with more, each
 * scenario runs in a forked child that sends its result back as length-prefixed fields, which the
 * parent decodes and reports in file order. The exit codes of all results are folded into one by
 * combine_codes.
 */
#include "app/run.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "app/commands.h"
#include "app/processes.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/snapshot.h"
#include "host/World.h"

namespace moxie::app {

// Without a slash both numbers stay empty and take the same error path as bad ones. "2/3" gives
// {2, 3}, while "0/3" and "4/3" are refused. The cap on N, with K <= N, keeps both values small
// enough for the casts to int.
std::optional<std::pair<int, int>> parse_shard(const std::string& text, std::string& error) {
    const std::size_t slash = text.find('/');
    const auto k = slash == std::string::npos ? std::nullopt : parse_integer(text.substr(0, slash));
    const auto n = slash == std::string::npos ? std::nullopt : parse_integer(text.substr(slash + 1));
    if (!k || !n || *n < 1 || *n > 1000000 || *k < 1 || *k > *n) {
        error = "--shard takes K/N with 1 <= K <= N (like 2/3), not " + quote(text);
        return std::nullopt;
    }
    return std::make_pair(static_cast<int>(*k), static_cast<int>(*n));
}

// Returns whichever code stands first in `rank`, so the order of the table decides and not the
// codes' numeric values: exit_expectation with exit_invalid gives exit_invalid. A new exit code
// needs a place in the table, or any listed code, exit_ok included, wins over it.
int combine_codes(int a, int b) {
    // Internal faults first, then broken input, then the run's own verdicts.
    static const int rank[] = {exit_internal,   exit_usage,       exit_invalid, exit_replay_mismatch,
                               exit_time_limit, exit_expectation, exit_ok};
    for (int r : rank)
        if (a == r || b == r) return r;
    return a;
}

// ---- results across processes

void put_field(std::string& buf, const std::string& s) {
    // The length in front lets a field hold any bytes, colons and newlines included: "ab:c" is
    // stored as "4:ab:c".
    buf += std::to_string(s.size()) + ":" + s;
}

// Reads the field that starts at `pos` and moves `pos` past it; on failure both `pos` and `s` stay
// as they were. For "4:ab:c" from 0, the colon is at 1 and n is 4, so the field is the four bytes
// from 2 and `pos` ends at 6.
bool take_field(const std::string& buf, std::size_t& pos, std::string& s) {
    const std::size_t colon = buf.find(':', pos);
    if (colon == std::string::npos) return false;
    std::size_t n = 0;
    try {
        n = std::stoul(buf.substr(pos, colon - pos));
    } catch (...) {
        return false;
    }
    // The buffer ends before the field does, as when the writer stopped halfway.
    if (colon + 1 + n > buf.size()) return false;
    s = buf.substr(colon + 1, n);
    pos = colon + 1 + n;
    return true;
}

// The order of the fields must match the indexes in decode_result. `file` is not sent, since the
// receiver knows which task the bytes belong to.
std::string encode_result(const ScenarioResult& r) {
    std::string b;
    put_field(b, std::to_string(r.code));
    put_field(b, std::to_string(r.frames));
    put_field(b, std::to_string(r.time_us));
    put_field(b, std::to_string(r.seed));
    put_field(b, std::to_string(r.hashes));
    put_field(b, r.message);
    put_field(b, r.out);
    return b;
}

// Takes all seven fields before it converts any, so a buffer cut short leaves `r` untouched. A
// number that does not convert also gives false, but the members before it are then already set.
bool decode_result(const std::string& b, std::size_t& pos, ScenarioResult& r) {
    std::string f[7];
    for (auto& x : f)
        if (!take_field(b, pos, x)) return false;
    try {
        r.code = std::stoi(f[0]);
        r.frames = std::stoll(f[1]);
        r.time_us = std::stoll(f[2]);
        r.seed = std::stoull(f[3]);
        r.hashes = std::stoull(f[4]);
    } catch (...) {
        return false;
    }
    r.message = f[5];
    r.out = f[6];
    return true;
}

namespace {

// Puts `by` before each line and ends each with a newline, even if the last had none: "a\nb" with
// two spaces becomes "  a\n  b\n". Empty text stays empty.
std::string indent(const std::string& text, const std::string& by) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        out += by + text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos) + "\n";
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return out;
}

// The prefix of a failure message: the step's line, or "end" for a null step, and the frame and
// time the session has reached at the moment of the call.
std::string where(const Scenario& sc, const Step* step, const Session& s) {
    return sc.file + ":" + (step ? std::to_string(step->line) : std::string("end")) + ": frame " +
           std::to_string(s.run_frame()) + ", time " + seconds_text(s.run_time_us()) + ": ";
}

ScenarioResult run_parsed(const Scenario& sc, const std::vector<std::string>& errors, const RunConfig& cfg,
                          std::ostream& out);

}  // namespace

ScenarioResult run_scenario(const std::string& file, const RunConfig& cfg, std::ostream& out) {
    std::vector<std::string> errors;
    Scenario sc = load_scenario(file, errors);
    return run_parsed(sc, errors, cfg, out);
}

ScenarioResult run_scenario_text(std::string_view text, const std::string& file, const RunConfig& cfg,
                                 std::ostream& out) {
    std::vector<std::string> errors;
    Scenario sc = parse_scenario(text, file, errors);
    return run_parsed(sc, errors, cfg, out);
}

namespace {

// Faults found in the scenario or its data return before any step runs, with the frame count still
// 0. Once steps run, a failed expectation leaves the loop and an exception is turned into a code
// and message; both still reach the lines at the end that fill in frames, time and hashes. The
// Session is built outside the try, so an exception from its constructor goes to the caller.
ScenarioResult run_parsed(const Scenario& sc, const std::vector<std::string>& errors, const RunConfig& cfg,
                          std::ostream& out) {
    ScenarioResult r;
    r.file = sc.file;
    r.seed = cfg.seed;
    if (!errors.empty()) {
        r.code = exit_invalid;
        for (const auto& e : errors) r.message += e + "\n";
        return r;
    }
    SessionOptions so;
    so.data_dir = cfg.data_dir;
    so.seed = cfg.seed;
    so.frame_us = cfg.frame_us;
    so.time_limit = cfg.time_limit;
    so.base_dir = sc.dir;
    Session s(so, out);
    if (!s.data_errors().empty()) {
        r.code = exit_invalid;
        for (const auto& e : s.data_errors()) r.message += e + "\n";
        return r;
    }
    s.set_check_hashes(cfg.check_hashes);
    s.set_trace(cfg.trace, cfg.trace_every);
    // The step that a failure message names. It lives outside the try so that the handlers can
    // read it, and is null until the first step is reached.
    const Step* at = nullptr;
    const auto is_hash = [](const Step& st) { return st.def->name == "hash"; };
    try {
        const std::size_t n = sc.steps.size();
        for (std::size_t i = 0; i < n;) {
            const Step& step = sc.steps[i];
            // The hash lines after a step are known before it runs; hash lines ahead of every other step
            // stand for the state the run starts in.
            std::size_t next = is_hash(step) ? i : i + 1;
            // For the steps A, hash, hash, B, the first round executes both hash lines, leaves
            // `next` at 3 and then runs A; the second round starts at B. If the file opens with
            // hash lines, `next` starts at i itself, so that round executes them and no other
            // step.
            for (; next < n && is_hash(sc.steps[next]); ++next) {
                at = &sc.steps[next];
                s.execute(sc.steps[next]);
            }
            // The loop above left `at` on the last hash line; a failure from here on belongs to
            // the step itself.
            at = &step;
            // Read before the step runs, because the step may move the frame counter and
            // settle_hashes needs the frame this round started from.
            const std::int64_t before = s.run_frame();
            if (!is_hash(step)) {
                const Check c = s.execute(step);
                if (!c.ok) {
                    r.code = exit_expectation;
                    r.message = where(sc, at, s) + step.text + "\n" + "  expected: " + c.expected + "\n" +
                                "  observed: " + c.observed + "\n" + "  screen:\n" +
                                indent(screen_snapshot(s.world()), "    ");
                    break;
                }
            }
            s.settle_hashes(before);
            i = next;
        }
    } catch (const StepError& e) {
        r.code = exit_invalid;
        r.message = where(sc, at, s) + (at ? at->text + "\n  error: " : "error: ") + e.what() + "\n";
    } catch (const RunStop& e) {
        // RunStop brings its own exit code, unlike the other two handlers, which set a fixed one.
        r.code = e.code;
        r.message = where(sc, at, s) + (at ? at->text + "\n  " : "") + e.what() + "\n";
    } catch (const std::exception& e) {
        // This handler has to stay last: handlers are tried in order, and it takes every type
        // derived from std::exception.
        r.code = exit_internal;
        r.message = where(sc, at, s) + "internal error: " + e.what() + "\n";
    }
    // The state the run ended in, after its last step (which may have run no frame).
    if (cfg.trace) cfg.trace->push_back(s.trace_entry());
    r.frames = s.run_frame();
    r.time_us = s.run_time_us();
    r.seed = s.seed();
    r.hashes = s.hashes_checked();
    return r;
}

// Each scenario in a process of its own: runs share nothing, and a crash takes only its scenario.
void run_in_processes(const std::vector<std::string>& files, const RunConfig& cfg, int jobs,
                      std::vector<ScenarioResult>& results,
                      const std::function<void(std::size_t)>& finished) {
    // One buffer for each task, since a result can arrive in several reads, mixed with those of
    // other tasks. It is decoded only once the process has ended.
    std::vector<std::string> data(files.size());
    ProcessTasks t;
    t.count = files.size();
    t.jobs = jobs;
    // This runs in the child, where changes to memory do not reach the parent. What the output
    // steps print is therefore gathered in a string and travels inside the result.
    t.child = [&](std::size_t i, int fd) {
        std::ostringstream out;
        ScenarioResult r;
        try {
            r = run_scenario(files[i], cfg, out);
        } catch (const std::exception& e) {
            // An exception becomes an ordinary result here, so the parent gets its message and not
            // just a wait status.
            r.code = exit_internal;
            r.message = files[i] + ": internal error: " + e.what() + "\n";
        }
        r.out = out.str();
        write_all(fd, encode_result(r));
    };
    t.received = [&](std::size_t i, std::string_view bytes) { data[i].append(bytes); };
    t.ended = [&](std::size_t i, int status) {
        ScenarioResult& r = results[i];
        r.file = files[i];
        std::size_t pos = 0;
        // A process that ended before it wrote its whole result leaves too few bytes to decode.
        // The wait status then tells whether a signal or an exit ended it.
        if (!decode_result(data[i], pos, r)) {
            r.code = exit_internal;
            r.message = files[i] + ": internal error: the scenario's process ended " +
                        (WIFSIGNALED(status) ? "on signal " + std::to_string(WTERMSIG(status))
                                             : "with status " + std::to_string(WEXITSTATUS(status))) +
                        " without a result\n";
        }
        data[i].clear();
        finished(i);
    };
    run_processes(t);
}

std::string xml_escape(const std::string& s) {
    std::string out;
    // Unsigned, so that the bytes of UTF-8 characters count as 0x80 and up. As negative chars they
    // would pass the `< 0x20` test below and turn into question marks.
    for (unsigned char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
            case '\t':
                out += static_cast<char>(c);
                break;
            default:
                out +=
                    c < 0x20 ? '?' : static_cast<char>(c);  // control characters are not allowed in XML 1.0
        }
    }
    return out;
}

// The default covers exit_internal and also codes with no case of their own, such as exit_usage.
std::string verdict(int code) {
    switch (code) {
        case exit_ok:
            return "passed";
        case exit_expectation:
            return "an expectation failed";
        case exit_time_limit:
            return "the simulated-time limit was hit";
        case exit_invalid:
            return "invalid scenario or scene data";
        case exit_replay_mismatch:
            return "replay mismatch";
        default:
            return "internal error";
    }
}

bool write_junit(const std::string& path, const std::vector<ScenarioResult>& results, const RunConfig& cfg,
                 std::ostream& err) {
    std::size_t failures = 0, errors = 0;
    for (const auto& r : results) {
        // The same split as the choice of tag further down; the two must agree, or the totals will
        // not match the elements in the file.
        if (r.code == exit_invalid || r.code == exit_internal)
            ++errors;
        else if (r.code != exit_ok)
            ++failures;
    }
    std::ofstream x(path);
    if (!x) {
        err << "moxie: cannot write " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    x << "<testsuites tests=\"" << results.size() << "\" failures=\"" << failures << "\" errors=\"" << errors
      << "\">\n";
    x << "  <testsuite name=\"moxie run\" tests=\"" << results.size() << "\" failures=\"" << failures
      << "\" errors=\"" << errors << "\">\n";
    x << "    <properties><property name=\"seed\" value=\"" << cfg.seed << "\"/>";
    if (!cfg.shard.empty()) x << "<property name=\"shard\" value=\"" << xml_escape(cfg.shard) << "\"/>";
    x << "</properties>\n";
    for (const auto& r : results) {
        // The test's name is the file name without folders and ".txt": "tests/jump.txt" becomes
        // "jump". The size test keeps a file called just ".txt" from ending up with an empty name.
        std::string name = r.file;
        if (const std::size_t slash = name.rfind('/'); slash != std::string::npos)
            name = name.substr(slash + 1);
        if (name.size() > 4 && name.substr(name.size() - 4) == ".txt") name.resize(name.size() - 4);
        x << "    <testcase classname=\"scenario\" name=\"" << xml_escape(name) << "\" file=\""
          << xml_escape(r.file) << "\">\n";
        x << "      <properties><property name=\"frames\" value=\"" << r.frames
          << "\"/><property name=\"simulated-time\" value=\"" << seconds_text(r.time_us)
          << "\"/><property name=\"seed\" value=\"" << r.seed << "\"/></properties>\n";
        if (r.code != exit_ok) {
            const char* tag = (r.code == exit_invalid || r.code == exit_internal) ? "error" : "failure";
            // The attribute gets the first line only and the element's body the whole message.
            // Without a newline, find returns npos and substr keeps all of it.
            std::string first = r.message.substr(0, r.message.find('\n'));
            x << "      <" << tag << " type=\"exit " << r.code << "\" message=\""
              << xml_escape(verdict(r.code) + ": " + first) << "\">" << xml_escape(r.message) << "</" << tag
              << ">\n";
        }
        if (!r.out.empty()) x << "      <system-out>" << xml_escape(r.out) << "</system-out>\n";
        x << "    </testcase>\n";
    }
    x << "  </testsuite>\n</testsuites>\n";
    // Closing writes out what is still buffered, so a failed write may show only now. That is why
    // the stream is tested again after it.
    x.close();
    if (!x) {
        err << "moxie: cannot write " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    return true;
}

}  // namespace

// With one job, output steps print to `out` while the scenario runs; with more, their text waits
// in the result until its turn to be reported. `results` has a slot for each file from the start,
// so a result is stored by index whatever order the runs finish in.
int run_scenarios(const std::vector<std::string>& files, const RunConfig& cfg, int jobs,
                  const std::string& junit, std::ostream& out, std::ostream& err) {
    out << "seed " << cfg.seed << "\n";
    if (!cfg.shard.empty())
        out << "shard " << cfg.shard << ": " << files.size() << " file" << (files.size() == 1 ? "" : "s")
            << "\n";
    out.flush();
    std::vector<ScenarioResult> results(files.size());
    std::size_t reported = 0;
    auto report = [&](const ScenarioResult& r) {
        if (!r.out.empty()) out << r.out;
        if (r.code == exit_ok) {
            out << paint(cfg.colour, "32", "ok") << "   " << r.file << " (" << r.frames << " frames, "
                << seconds_text(r.time_us) << ")\n";
        } else {
            out << paint(cfg.colour, "31", "FAIL") << " " << r.file << " (" << verdict(r.code) << ")\n";
            // Flushed before the message goes to `err`, so that the FAIL line comes first when
            // both streams show on the same terminal.
            out.flush();
            err << r.message;
            err.flush();
        }
        out.flush();
    };
    if (jobs <= 1) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            try {
                results[i] = run_scenario(files[i], cfg, out);
            } catch (const std::exception& e) {
                results[i].file = files[i];
                results[i].code = exit_internal;
                results[i].message = files[i] + ": internal error: " + e.what() + "\n";
            }
            report(results[i]);
        }
    } else {
        std::vector<bool> ready(files.size(), false);
        run_in_processes(files, cfg, jobs, results, [&](std::size_t i) {
            // If file 2 finishes first, nothing is printed yet; once 0 and 1 are ready too, the
            // loop reports all that are waiting in one go. `reported` is the first file not
            // printed so far.
            ready[i] = true;
            // In file order, whatever order they finish in.
            while (reported < files.size() && ready[reported]) report(results[reported++]);
        });
    }
    std::size_t passed = 0, failed = 0;
    int code = exit_ok;
    for (const auto& r : results) {
        (r.code == exit_ok ? passed : failed)++;
        code = combine_codes(code, r.code);
    }
    // exit_internal ranks first, so a report that cannot be written decides the exit code even if
    // every scenario passed.
    if (!junit.empty() && !write_junit(junit, results, cfg, err)) code = combine_codes(code, exit_internal);
    out << passed << " passed, " << failed << " failed\n";
    out.flush();
    return code;
}

}  // namespace moxie::app
