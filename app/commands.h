#pragma once

namespace moxie::app {

// Exit codes of the runner.
enum Exit : int {
    exit_ok = 0,
    exit_expectation = 1,
    exit_time_limit = 2,
    exit_invalid = 3,
    exit_replay_mismatch = 4,
    exit_usage = 64,
    exit_internal = 70,
};

int run_main(int argc, char** argv);

}  // namespace moxie::app
