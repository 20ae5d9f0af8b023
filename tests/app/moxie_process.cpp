/*
 * Runs the built binary in a child process and hands a test its exit code and both output streams
 * as strings. run_moxie makes three pipes, forks, and then serves them all from one poll loop
 * until both outputs have ended and the input pipe is closed; after that it reaps the child. The
 * temporary folder type holds the files such a run reads and leaves behind. Setup failures in the
 * parent throw, while those in the child show up as an exit code.
 */
#include "moxie_process.h"

#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace moxie::test {

Ran run_moxie(const std::vector<std::string>& args, const std::string& input, const std::string& dir,
              bool no_color) {
    signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not take the test with it
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // _exit skips the parent's exit handlers and buffered output, which the fork copied. Code
        // 126 means the folder could not be entered, 127 below that the binary did not start.
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        if (no_color)
            setenv("NO_COLOR", "1", 1);
        else
            unsetenv("NO_COLOR");
        std::vector<char*> argv;
        std::string bin = MOXIE_BINARY;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    // While the parent still held a write end of out or err, read would not return 0 and the loop
    // below would not end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    std::size_t written = 0;
    // With nothing to send, closing now gives the child end of input at once.
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    }
    Ran r;
    bool out_open = true, err_open = true;
    while (out_open || err_open || in[1] >= 0) {
        std::vector<pollfd> p;
        if (out_open) p.push_back({out[0], POLLIN, 0});
        if (err_open) p.push_back({err[0], POLLIN, 0});
        if (in[1] >= 0) p.push_back({in[1], POLLOUT, 0});
        if (poll(p.data(), p.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (const auto& q : p) {
            if (!q.revents) continue;
            if (q.fd == in[1]) {
                const ssize_t n = write(in[1], input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<std::size_t>(n);
                if (n <= 0 || written == input.size()) {
                    close(in[1]);
                    in[1] = -1;
                }
                continue;
            }
            char buf[8192];
            const ssize_t n = read(q.fd, buf, sizeof buf);
            if (n > 0) {
                (q.fd == out[0] ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                (q.fd == out[0] ? out_open : err_open) = false;
            }
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by signal 9 is reported as 137, as a shell does.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

TempDir::TempDir() {
    std::string t = (std::filesystem::temp_directory_path() / "moxie-app-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so t holds the real name afterwards.
    if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp");
    path = t;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void TempDir::write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string repo_path(const std::string& relative) {
    return (std::filesystem::path(MOXIE_DATA_DIR).parent_path() / relative).string();
}

}  // namespace moxie::test
