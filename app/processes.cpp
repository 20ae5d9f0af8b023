/*
 * Runs numbered tasks in forked children and hands what each one writes to its pipe back to the
 * parent. run_processes alternates between filling free slots and polling the open read ends. End
 * of file on a pipe is the sign that its child is done, and only then is the child waited for and
 * its slot freed.
 */
#include "app/processes.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace moxie::app {

namespace {

struct Running {
    pid_t pid = -1;
    int fd = -1;
    std::size_t index = 0;
};

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

// A write may take only part of the bytes, so the loop goes on from `done`. Empty input writes
// nothing and returns true.
bool write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void run_processes(const ProcessTasks& t) {
    const std::size_t jobs = t.jobs < 1 ? 1 : static_cast<std::size_t>(t.jobs);
    std::vector<Running> running;
    std::vector<pollfd> pfds;
    std::size_t next = 0;
    while (next < t.count || !running.empty()) {
        while (next < t.count && running.size() < jobs) {
            if (t.starting) t.starting(next);
            int fds[2];
            if (::pipe(fds) != 0) fail("pipe");
            // Text still buffered here would be copied by the fork and printed by both processes.
            std::cout.flush();
            std::cerr.flush();
            const pid_t pid = ::fork();
            if (pid < 0) {
                ::close(fds[0]);
                ::close(fds[1]);
                fail("fork");
            }
            if (pid == 0) {
                ::close(fds[0]);
                for (const Running& other : running) ::close(other.fd);
                t.child(next, fds[1]);
                ::close(fds[1]);
                // _exit does not flush the C++ streams, so what the child printed is pushed out by
                // hand.
                std::cout.flush();
                std::cerr.flush();
                _exit(0);
            }
            ::close(fds[1]);
            // The parent's write end is already closed, so the child holds the last one and its
            // exit brings the end of file.
            running.push_back(Running{pid, fds[0], next});
            ++next;
        }
        pfds.clear();
        for (const Running& r : running) pfds.push_back(pollfd{r.fd, POLLIN, 0});
        if (::poll(pfds.data(), pfds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            fail("poll");
        }
        // From the back: erasing entry k shifts only the entries after it, so running[k] still
        // matches pfds[k] for those left to visit.
        for (std::size_t k = pfds.size(); k-- > 0;) {
            if (!(pfds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const Running r = running[k];
            char buf[65536];
            const ssize_t n = ::read(r.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                if (t.received) t.received(r.index, std::string_view(buf, static_cast<std::size_t>(n)));
                continue;
            }
            ::close(r.fd);
            int status = 0;
            while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
            if (t.ended) t.ended(r.index, status);
        }
    }
}

}  // namespace moxie::app
