/*
 * Finds the candidate closest to a mistyped name and phrases it as a hint. nearest_name compares
 * lower-cased copies by edit distance, and suggest wraps the result, or returns an empty string
 * when nothing is close enough.
 */
#include "host/suggest.h"

#include <algorithm>
#include <limits>

namespace host {

namespace {
std::size_t edit_distance(std::string_view a, std::string_view b) {
    // Two rows are enough, as each cell needs just its left, upper and upper-left neighbours. The
    // swap after each row leaves the finished one in prev.
    std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = a[i - 1] == b[j - 1];
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
        }
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

std::string nearest_name(std::string_view wrong, const std::vector<std::string>& candidates) {
    std::string best;
    std::size_t best_d = std::numeric_limits<std::size_t>::max();
    // Nothing that long is a misspelt name.
    if (wrong.size() > 80) return best;
    // Scores are the edit distance plus one, with 0 kept for a case-only difference, hence the
    // extra one here. A 6-letter name gives 3, allowing two edits; 12 letters give 5, allowing
    // four.
    const std::size_t limit = std::max<std::size_t>(2, wrong.size() / 3) + 1;
    std::string w(wrong);
    std::transform(w.begin(), w.end(), w.begin(), lower);
    for (const auto& c : candidates) {
        // The edit distance is at least the difference in length.
        if ((c.size() > w.size() ? c.size() - w.size() : w.size() - c.size()) + 1 > limit) continue;
        std::string l = c;
        std::transform(l.begin(), l.end(), l.begin(), lower);
        // A difference of case only is the nearest there is.
        const std::size_t d = l == w ? 0 : edit_distance(w, l) + 1;
        // On a tie the earlier candidate stays.
        if (d < best_d) {
            best_d = d;
            best = c;
        }
    }
    return best_d <= limit ? best : std::string();
}

std::string suggest(std::string_view wrong, const std::vector<std::string>& candidates) {
    const std::string n = nearest_name(wrong, candidates);
    return n.empty() ? std::string() : " (did you mean \"" + n + "\"?)";
}

}  // namespace host
