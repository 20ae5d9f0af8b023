#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { info, warning, error };

struct LogEntry {
    std::int64_t frame = 0;
    double time = 0.0;  // scaled seconds when the line was written
    LogLevel level = LogLevel::info;
    std::string text;
};

// The run's captured diagnostic lines. Lines are printed as given; the frame and time are kept beside
// them for tests and the runner.
class Log {
public:
    void write(LogLevel level, std::string_view text);
    const std::vector<LogEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    // Optional echo of every line (the runner prints them; tests usually do not).
    void set_echo(std::function<void(const LogEntry&)> echo) { echo_ = std::move(echo); }
    void set_clock(std::int64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;

private:
    std::vector<LogEntry> entries_;
    std::function<void(const LogEntry&)> echo_;
    std::int64_t frame_ = 0;
    double time_ = 0.0;
};

Log& the_log();

void log(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);

// Numbers and flags the way the game prints them: integers in decimal, floats in the shortest form
// that reads back the same, booleans as "True"/"False".
std::string str(int v);
std::string str(long v);
std::string str(long long v);
std::string str(unsigned v);
std::string str(unsigned long v);
std::string str(float v);
std::string str(double v);
std::string str(bool v);
inline std::string str(std::string_view v) {
    return std::string(v);
}
inline std::string str(const char* v) {
    return std::string(v);
}
inline std::string str(const std::string& v) {
    return v;
}

// Concatenates any mix of strings and numbers with the rules above.
template <typename... Ts>
std::string cat(const Ts&... parts) {
    std::string out;
    ((out += str(parts)), ...);
    return out;
}

// Rounds for display: half away from zero (59.5 shows 60).
long long round_half_away(double v);

}  // namespace host
