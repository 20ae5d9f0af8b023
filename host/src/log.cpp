/*
 * Keeps log messages in memory, stamped with the current frame and time, and turns plain values
 * into text. The free functions write through the single log from the_log(), which is created on
 * first use; an echo callback, if set, sees each entry after it is stored.
 */
#include "host/log.h"

#include <charconv>
#include <cmath>

namespace host {

void Log::write(LogLevel level, std::string_view text) {
    entries_.push_back(LogEntry{frame_, time_, level, std::string(text)});
    if (echo_) echo_(entries_.back());
}

// Matches the whole text of an entry, not a part of it.
bool Log::contains(std::string_view text) const {
    for (const auto& e : entries_)
        if (e.text == text) return true;
    return false;
}

std::size_t Log::count(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (e.text == text) ++n;
    return n;
}

Log& the_log() {
    static Log log;
    return log;
}

void log(std::string_view text) {
    the_log().write(LogLevel::info, text);
}
void log_warning(std::string_view text) {
    the_log().write(LogLevel::warning, text);
}
void log_error(std::string_view text) {
    the_log().write(LogLevel::error, text);
}

std::string str(int v) {
    return std::to_string(v);
}
std::string str(long v) {
    return std::to_string(v);
}
std::string str(long long v) {
    return std::to_string(v);
}
std::string str(unsigned v) {
    return std::to_string(v);
}
std::string str(unsigned long v) {
    return std::to_string(v);
}

namespace {
template <typename F>
std::string shortest(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
}  // namespace

// Formats at float precision, so 0.1f reads 0.1; widened to double it would read
// 0.10000000149011612.
std::string str(float v) {
    return shortest(v);
}
std::string str(double v) {
    return shortest(v);
}
std::string str(bool v) {
    return v ? "True" : "False";
}

// 2.5 gives 3 and -2.5 gives -3; the value must fit a long long.
long long round_half_away(double v) {
    return static_cast<long long>(std::round(v));
}

}  // namespace host
