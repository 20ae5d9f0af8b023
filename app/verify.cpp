/*
 * Replays each scenario three times, twice in this process and once in a freshly started one, and
 * fails it when the recorded state hashes or the outcomes differ. The in-process runs collect
 * their trace directly, while the child's result and trace come back through a pipe as encoded
 * fields, so the encoder and decoder here must keep the same field order. The comparison then
 * looks for the first entry where two traces part. One exit code is folded together from all the
 * files.
 */
#include "app/verify.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/commands.h"
#include "app/text.h"

namespace moxie::app {

TracedRun traced_run(const std::string& file, const VerifyOptions& o) {
    TracedRun t;
    RunConfig cfg = o.run;
    // The config is a copy, so the pointer to this local trace never reaches the caller's options.
    cfg.trace = &t.trace;
    cfg.trace_every = o.every;
    std::ostringstream out;  // what output steps print is not compared
    t.result = run_scenario(file, cfg, out);
    return t;
}

// Layout: the encoded result, the number of trace entries, then frame, time, line and hash for
// each entry. decode_traced reads the fields back in this order.
std::string encode_traced(const TracedRun& r) {
    std::string b = encode_result(r.result);
    put_field(b, std::to_string(r.trace.size()));
    for (const TraceEntry& e : r.trace) {
        put_field(b, std::to_string(e.frame));
        put_field(b, std::to_string(e.time_us));
        put_field(b, std::to_string(e.line));
        put_field(b, e.hash);
    }
    return b;
}

// On false, r may already hold the result and some entries, so the caller has to discard it.
bool decode_traced(const std::string& buf, TracedRun& r) {
    std::size_t pos = 0;
    if (!decode_result(buf, pos, r.result)) return false;
    std::string f[4];
    if (!take_field(buf, pos, f[0])) return false;
    // The number parsers throw on text that is not a number or is out of range; that counts as a
    // malformed buffer.
    try {
        const std::size_t n = std::stoull(f[0]);
        for (std::size_t i = 0; i < n; ++i) {
            for (auto& x : f)
                if (!take_field(buf, pos, x)) return false;
            r.trace.push_back({std::stoll(f[0]), std::stoll(f[1]), std::stoi(f[2]), f[3]});
        }
    } catch (...) {
        return false;
    }
    // Bytes left over after the last entry also make the buffer invalid.
    return pos == buf.size();
}

namespace {

// Microseconds as milliseconds with three decimals, in integer arithmetic so nothing is rounded:
// 16667 gives 16.667 and 5 gives 0.005.
std::string frame_ms_text(std::int64_t us) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld.%03lld", static_cast<long long>(us / 1000),
                  static_cast<long long>(us % 1000));
    return buf;
}

// 17 significant digits are enough for a double to be parsed back to exactly the same value, so
// the child gets the same limit.
std::string number_text(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// A run started with fork and exec, its standard output read back when it is wanted.
class ChildRun {
public:
    // Starts the child and returns without waiting. A failed pipe or fork is kept in error_ and
    // reported by result().
    ChildRun(const std::string& exe, const std::string& file, const VerifyOptions& o) : file_(file) {
        args_ = {exe,
                 "--data",
                 o.run.data_dir,
                 "verify",
                 "--trace-only",
                 "--seed",
                 std::to_string(o.run.seed),
                 "--frame-ms",
                 frame_ms_text(o.run.frame_us),
                 "--time-limit",
                 number_text(o.run.time_limit),
                 "--every",
                 std::to_string(o.every),
                 "--",
                 file};
        int fds[2];
        if (pipe(fds) != 0) {
            error_ = std::string("pipe: ") + std::strerror(errno);
            return;
        }
        std::cout.flush();
        std::cerr.flush();
        // The pointers refer into args_, which must not change before the exec. Building the array
        // before the fork leaves the child only a few system calls to make.
        std::vector<char*> argv;
        for (auto& a : args_) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ < 0) {
            error_ = std::string("fork: ") + std::strerror(errno);
            ::close(fds[0]);
            ::close(fds[1]);
            return;
        }
        if (pid_ == 0) {
            ::close(fds[0]);
            // Only standard output goes into the pipe; the child's standard error stays the one it
            // inherited.
            if (dup2(fds[1], 1) < 0) _exit(127);
            ::close(fds[1]);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the parent.
            _exit(127);
        }
        ::close(fds[1]);
        // The parent's write end has to be closed by now, or reading would never reach end of
        // file.
        fd_ = fds[0];
    }
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;
    // Closes the pipe before waiting, so a child blocked on a full pipe fails its write and can
    // end instead of hanging the wait.
    ~ChildRun() {
        if (fd_ >= 0) ::close(fd_);
        if (pid_ > 0) reap();
    }

    // Call once: it uses up the pipe and the process id. It reads to end of file before waiting,
    // since a child with more output than the pipe holds could not exit until someone read it.
    TracedRun result() {
        TracedRun t;
        t.result.file = file_;
        std::string data;
        if (error_.empty()) {
            char buf[65536];
            for (;;) {
                const ssize_t n = ::read(fd_, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                data.append(buf, static_cast<std::size_t>(n));
            }
            ::close(fd_);
            fd_ = -1;
            const int status = reap();
            // A nonzero exit status discards even a readable result, so a scenario's own failure
            // has to arrive in the encoded result code.
            if (decode_traced(data, t) && WIFEXITED(status) && WEXITSTATUS(status) == 0) return t;
            error_ = "it ended " +
                     (WIFSIGNALED(status) ? "on signal " + std::to_string(WTERMSIG(status))
                                          : "with status " + std::to_string(WEXITSTATUS(status))) +
                     " without a result";
        }
        // Drops whatever a failed decode left behind; the empty trace together with exit_internal
        // is what verify_scenarios checks for.
        t = TracedRun{};
        t.result.file = file_;
        t.result.code = exit_internal;
        t.result.message = file_ + ": internal error: the run in a fresh process failed: " + error_ + "\n";
        return t;
    }

private:
    int reap() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        // Tells the destructor that there is no child left to wait for.
        pid_ = -1;
        return status;
    }

    std::string file_;
    std::vector<std::string> args_;
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string error_;
};

// Returns an empty string on failure; the exec then fails and the run is reported as ended with
// status 127.
std::string self_exe() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    // readlink does not terminate the text, so its length comes from the return value.
    return std::string(buf, static_cast<std::size_t>(n));
}

bool is_end(const std::vector<TraceEntry>& t, std::size_t i) {
    return i + 1 == t.size();
}

}  // namespace

TracedRun traced_run_in_new_process(const std::string& exe, const std::string& file, const VerifyOptions& o) {
    ChildRun child(exe, file, o);
    return child.result();
}

// Returns an empty string when the runs agree, otherwise a description of the first difference.
// Entry times and line numbers are not compared.
std::string compare_runs(const std::string& file, const TracedRun& a, const TracedRun& b,
                         const std::string& a_name, const std::string& b_name) {
    const auto& x = a.trace;
    const auto& y = b.trace;
    const std::size_t n = std::min(x.size(), y.size());
    // k becomes the index of the first differing entry. With equal entries at frames 0 and 60 and
    // different hashes at 120, k is 2 and the last agreement is frame 60. An entry that is last in
    // only one trace counts as a difference even when its frame and hash match.
    std::size_t k = 0;
    while (k < n && x[k].frame == y[k].frame && is_end(x, k) == is_end(y, k) && x[k].hash == y[k].hash) ++k;
    const std::string agreed = k == 0 ? std::string("no earlier state was compared")
                                      : "they last agreed at frame " + std::to_string(x[k - 1].frame);
    if (k < n) {
        const TraceEntry& e = x[k];
        const std::string at = file + ":" + (e.line ? std::to_string(e.line) : std::string("end")) + ": ";
        if (x[k].frame == y[k].frame && is_end(x, k) == is_end(y, k)) {
            const std::string what =
                is_end(x, k) ? "the state after the last step (frame " + std::to_string(e.frame) + ") differs"
                             : "state differs at frame " + std::to_string(e.frame) + " (time " +
                                   seconds_text(e.time_us) + ")";
            return at + what + " between " + a_name + " and " + b_name + ": " + x[k].hash + ", " + y[k].hash +
                   "; " + agreed;
        }
        return at + a_name + " ended at frame " + std::to_string(x.back().frame) + " and " + b_name +
               " at frame " + std::to_string(y.back().frame) + "; " + agreed;
    }
    // Reached with different sizes only when one trace is empty; otherwise the shorter trace's
    // last entry has already stopped the loop.
    if (x.size() != y.size())
        return file + ": " + a_name + " has " + std::to_string(x.size()) + " states and " + b_name + " " +
               std::to_string(y.size());
    if (a.result.code != b.result.code || a.result.message != b.result.message) {
        std::string m = file + ": the state is the same but the outcome is not: exit " +
                        std::to_string(a.result.code) + " in " + a_name + ", exit " +
                        std::to_string(b.result.code) + " in " + b_name;
        // Only the first line of each message is quoted.
        if (!a.result.message.empty() || !b.result.message.empty())
            m += "\n  " + a_name + ": " + a.result.message.substr(0, a.result.message.find('\n')) + "\n  " +
                 b_name + ": " + b.result.message.substr(0, b.result.message.find('\n'));
        return m;
    }
    return "";
}

int verify_scenarios(const std::vector<std::string>& files, const VerifyOptions& o, std::ostream& out,
                     std::ostream& err) {
    out << "seed " << o.run.seed << "\n";
    out.flush();
    const std::string exe = o.fresh_run ? std::string() : self_exe();
    std::size_t passed = 0, failed = 0;
    int code = exit_ok;
    for (const std::string& file : files) {
        // The fresh process runs while this one makes its two runs.
        std::optional<ChildRun> child;
        if (!o.fresh_run) child.emplace(exe, file, o);
        const TracedRun first = traced_run(file, o);
        const TracedRun second = traced_run(file, o);
        const TracedRun fresh = o.fresh_run ? o.fresh_run(file, o) : child->result();
        // The first run's code stands for all three unless a check below replaces it.
        int c = first.result.code;
        std::string message = first.result.message, verdict;
        // No usable result came from the fresh run, so there is nothing to compare. An internal
        // error that did leave a trace goes through the comparison instead.
        if (fresh.result.code == exit_internal && fresh.trace.empty()) {
            c = exit_internal;
            message = fresh.result.message;
        } else if (std::string d =
                       compare_runs(file, first, second, "the first run", "the second run in this process");
                   !d.empty()) {
            c = exit_replay_mismatch;
            message = d + "\n";
        } else if (d = compare_runs(file, first, fresh, "the first run", "a fresh process"); !d.empty()) {
            c = exit_replay_mismatch;
            message = d + "\n";
        }
        if (c == exit_ok) {
            ++passed;
            out << paint(o.run.colour, "32", "ok") << "   " << file << " (" << first.result.frames
                << " frames, " << seconds_text(first.result.time_us) << "; 3 runs agree)\n";
        } else {
            ++failed;
            verdict = c == exit_replay_mismatch ? "the runs differ"
                      : c == exit_expectation   ? "the runs agree; an expectation failed"
                      : c == exit_time_limit    ? "the runs agree; the simulated-time limit was hit"
                      : c == exit_invalid       ? "invalid scenario or scene data"
                                                : "internal error";
            out << paint(o.run.colour, "31", "FAIL") << " " << file << " (" << verdict << ")\n";
            // Flushed before the message is written, so the two streams keep their order when they
            // share a terminal.
            out.flush();
            err << message;
            err.flush();
        }
        out.flush();
        code = combine_codes(code, c);
    }
    out << passed << " passed, " << failed << " failed\n";
    out.flush();
    return code;
}

}  // namespace moxie::app
