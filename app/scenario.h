#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"

namespace moxie::app {

struct Scenario {
    std::string file;  // as named on the command line
    std::string dir;   // relative paths in steps start here
    std::vector<Step> steps;
};

// Parses every line of a scenario. Each fault is one message, "FILE:LINE: what is wrong"; the scenario
// is runnable only when there are none.
Scenario parse_scenario(std::string_view text, const std::string& file, std::vector<std::string>& errors);
// Reads and parses a scenario file; a file that cannot be read is one error.
Scenario load_scenario(const std::string& file, std::vector<std::string>& errors);

// One line (the `play` prompt, or one line of a file); nullopt for a blank or comment line. Throws
// StepError.
std::optional<Step> parse_step(std::string_view line, int line_no, const std::string& base_dir);

}  // namespace moxie::app
