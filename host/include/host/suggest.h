#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// The candidate nearest to a misspelt name (case-insensitive edit distance), or "" when none is near.
std::string nearest_name(std::string_view wrong, const std::vector<std::string>& candidates);
// " (did you mean "best"?)" for the nearest candidate, or "" — the tail of every "not found" message.
std::string suggest(std::string_view wrong, const std::vector<std::string>& candidates);

}  // namespace host
