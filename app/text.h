#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace moxie::app {

// One word of a step line. A quoted string loses its quotes and escapes; `[...]` groups and quoted parts
// inside a bare word are kept as written, so `[1, 2, 3]` and `@"Play"` stay single words.
struct Token {
    std::string text;
    bool quoted = false;
    int column = 0;  // 1-based
};

// Splits a step line into words; `#` at the start of a word (outside quotes) begins a comment.
// Returns false, with a message, on an unterminated string or bracket.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error);

// A string in the step language's quotes, with `\"`, `\\`, `\n` and `\t` escaped. Inside quotes those four
// escapes are read; any other backslash stays as written (regular expressions keep theirs).
std::string quote(std::string_view s);

// " (did you mean "best"?)" for the nearest candidate, or "" when none is near enough.
std::string did_you_mean(std::string_view wrong, const std::vector<std::string>& candidates);
std::string nearest(std::string_view wrong, const std::vector<std::string>& candidates);

// Simulated time for messages: "1.250s".
std::string seconds_text(std::int64_t us);

// Colour on this stream only when it is a terminal and NO_COLOR is not set.
bool colour_enabled(int fd);
std::string paint(bool on, const char* sgr, std::string_view text);

}  // namespace moxie::app
