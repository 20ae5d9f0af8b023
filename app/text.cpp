/*
 * Splits step lines into words and turns values back into text for messages. The splitter makes
 * one pass from left to right with two readers, one for words that open with a quote and one for
 * bare words, which may hold brackets and raw quoted parts. The string writer is the splitter's
 * counterpart: what it escapes, the quoted reader restores to the same text. The remaining helpers
 * are small formatters that keep no state between calls.
 */
#include "app/text.h"

#include "host/suggest.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace moxie::app {

// `out` is emptied first; on failure it still holds the words read before the bad one, so use it
// only after true. `error` is written only on failure.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    out.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < n) {
        while (i < n && space(line[i])) ++i;
        // Tested only where a word would start, so `a#b` is one word while `a #b` ends after `a`.
        if (i >= n || line[i] == '#') break;
        Token t;
        t.column = static_cast<int>(i) + 1;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash that ends the line has nothing to escape: it is kept, and the string
                // then fails as unterminated.
                if (c == '\\' && i < n) {
                    const char e = line[i++];
                    // Other escapes stay as written, so a regular expression reads as it would anywhere.
                    switch (e) {
                        case 'n':
                            t.text += '\n';
                            break;
                        case 't':
                            t.text += '\t';
                            break;
                        case '"':
                        case '\\':
                            t.text += e;
                            break;
                        default:
                            t.text += '\\';
                            t.text += e;
                            break;
                    }
                    continue;
                }
                t.text += c;
            }
            if (!closed) {
                error = "column " + std::to_string(t.column) + ": unterminated string";
                return false;
            }
            // `"a"b` stops here with column 4, the place of the `b`.
            if (i < n && !space(line[i])) {
                error = "column " + std::to_string(i + 1) + ": expected a space after the closing quote";
                return false;
            }
            out.push_back(std::move(t));
            continue;
        }
        int depth = 0;
        while (i < n && (depth > 0 || !space(line[i]))) {
            const char c = line[i];
            if (c == '"') {
                // A quoted part inside a word is kept raw, escapes and all.
                const std::size_t start = i++;
                while (i < n && line[i] != '"') i += (line[i] == '\\' && i + 1 < n) ? 2 : 1;
                if (i >= n) {
                    error = "column " + std::to_string(start + 1) + ": unterminated string";
                    return false;
                }
                // Taken whole, so a bracket between quotes leaves `depth` alone and `["]"]` is one
                // word.
                t.text.append(line.substr(start, i + 1 - start));
                ++i;
                continue;
            }
            if (c == '[' || c == '{') ++depth;
            // With nothing open a closing bracket is plain text: `a]` is a word.
            if ((c == ']' || c == '}') && depth > 0) --depth;
            t.text += c;
            ++i;
        }
        if (depth > 0) {
            error = "column " + std::to_string(t.column) + ": unclosed bracket";
            return false;
        }
        out.push_back(std::move(t));
    }
    return true;
}

std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
                break;
        }
    }
    return out + "\"";
}

std::string nearest(std::string_view wrong, const std::vector<std::string>& candidates) {
    return host::nearest_name(wrong, candidates);
}

// Begins with a space so that callers can append it straight to a message.
std::string did_you_mean(std::string_view wrong, const std::vector<std::string>& candidates) {
    const std::string n = nearest(wrong, candidates);
    return n.empty() ? std::string() : " (did you mean " + quote(n) + "?)";
}

// Cuts to whole milliseconds: 1250999 gives `1.250s`. The sign is printed apart because -500000 /
// 1000000 is 0, which would lose the minus of `-0.500s`.
std::string seconds_text(std::int64_t us) {
    char buf[48];
    const char* sign = us < 0 ? "-" : "";
    const std::int64_t a = us < 0 ? -us : us;
    std::snprintf(buf, sizeof buf, "%s%lld.%03llds", sign, static_cast<long long>(a / 1000000),
                  static_cast<long long>((a % 1000000) / 1000));
    return buf;
}

// A NO_COLOR that is set but empty counts as not set.
bool colour_enabled(int fd) {
    const char* nc = std::getenv("NO_COLOR");
    if (nc && nc[0] != '\0') return false;
    return isatty(fd) == 1;
}

// `sgr` is what stands between `ESC[` and `m`, such as `31`; the closing reset ends all
// attributes, outer ones too.
std::string paint(bool on, const char* sgr, std::string_view text) {
    if (!on) return std::string(text);
    return std::string("\x1b[") + sgr + "m" + std::string(text) + "\x1b[0m";
}

}  // namespace moxie::app
