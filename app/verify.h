#pragma once

// `moxie verify`: a scenario run three times, twice in this process and once in a fresh one, with the
// state hashed as every frame ends; the first frame whose state differs between the runs is reported.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/run.h"
#include "app/session.h"

namespace moxie::app {

// One run as verify compares it: its result and the state at the end of each hashed frame, then the
// state after the last step.
struct TracedRun {
    ScenarioResult result;
    std::vector<TraceEntry> trace;
};

struct VerifyOptions {
    RunConfig run;
    // Frames between state hashes (1: every frame). The state after the last step is always compared.
    int every = 1;
    // The run in a fresh process; by default the moxie executable runs `verify --trace-only`.
    std::function<TracedRun(const std::string& file, const VerifyOptions&)> fresh_run;
};

TracedRun traced_run(const std::string& file, const VerifyOptions& o);
// The fresh-process run: this executable started again on the one file.
TracedRun traced_run_in_new_process(const std::string& exe, const std::string& file, const VerifyOptions& o);
// What `verify --trace-only` prints for the parent to read back.
std::string encode_traced(const TracedRun& r);
bool decode_traced(const std::string& buf, TracedRun& r);

// Where two runs part: an empty string when they agree on every hashed frame, the final state and
// the outcome; otherwise one line saying where, naming the runs as given.
std::string compare_runs(const std::string& file, const TracedRun& a, const TracedRun& b,
                         const std::string& a_name, const std::string& b_name);

// `moxie verify FILE…`: a line per scenario, the differences, then "N passed, N failed". A scenario
// passes when its three runs agree and it passes; the exit code is 4 when runs differ, otherwise the
// scenario's own.
int verify_scenarios(const std::vector<std::string>& files, const VerifyOptions& o, std::ostream& out,
                     std::ostream& err);

}  // namespace moxie::app
