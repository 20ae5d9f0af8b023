#pragma once

// Work spread over forked processes, so that runs share nothing and a crash takes only its own task.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string_view>

namespace moxie::app {

struct ProcessTasks {
    std::size_t count = 0;  // tasks 0 .. count-1, started in order
    int jobs = 1;           // at most this many processes at once
    // In the parent, just before task i's process is forked (set up what the child inherits).
    std::function<void(std::size_t i)> starting;
    // In the child: do task i, writing what the parent should know to `fd`. The process ends with
    // _exit(0) when this returns; the other tasks' pipes are closed in it.
    std::function<void(std::size_t i, int fd)> child;
    // In the parent: bytes task i wrote, as they arrive.
    std::function<void(std::size_t i, std::string_view bytes)> received;
    // In the parent: task i's process has ended (its wait status); every byte it wrote was received.
    std::function<void(std::size_t i, int status)> ended;
};

// Runs every task; returns when all have ended. Throws std::runtime_error when a pipe or process cannot
// be made.
void run_processes(const ProcessTasks& tasks);

// Writes all of `bytes`, retrying after signals; false when the pipe or file refused.
bool write_all(int fd, std::string_view bytes);

}  // namespace moxie::app
