/*
 * Turns scenario text into steps that are ready to run. parse_step handles one line: it splits it
 * into tokens, finds the step's definition in the registry and lets that definition parse the
 * arguments into an action. parse_scenario calls it for each line and collects the faults rather
 * than stopping at the first, so a returned Scenario may lack steps and the caller has to look at
 * `errors` before running it.
 */
#include "app/scenario.h"

#include <filesystem>

#include "app/files.h"

namespace moxie::app {

namespace {
std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}
}  // namespace

std::optional<Step> parse_step(std::string_view line, int line_no, const std::string& base_dir) {
    std::vector<Token> tokens;
    std::string err;
    if (!tokenize(line, tokens, err)) throw StepError(err);
    if (tokens.empty()) return std::nullopt;
    std::size_t words = 0;
    const StepDef* def = StepRegistry::get().find(tokens, words);
    if (!def) {
        std::string name = tokens[0].text;
        // Two-word steps are suggested whole: "expect txt" is nearest "expect text".
        if (tokens.size() > 1) {
            // A two-word suggestion is made only if the nearest name has two words itself;
            // otherwise the first word alone is looked up below.
            std::vector<std::string> names = StepRegistry::get().names();
            const std::string two = tokens[0].text + " " + tokens[1].text;
            const std::string near2 = nearest(two, names);
            if (!near2.empty() && near2.find(' ') != std::string::npos)
                throw StepError("unknown step " + quote(two) + " (did you mean " + quote(near2) + "?)");
        }
        throw StepError("unknown step " + quote(name) + did_you_mean(name, StepRegistry::get().names()) +
                        " (moxie help steps lists them)");
    }
    Step step;
    step.line = line_no;
    step.text = trim(line);
    step.def = def;
    // `words` is how many tokens the step's name took, so the arguments start after them.
    std::vector<Token> args(tokens.begin() + static_cast<std::ptrdiff_t>(words), tokens.end());
    // For expectations, a trailing `within 2s` is taken off before the step sees its arguments:
    // "Hi" within 2s leaves only "Hi". A quoted "within" is ordinary text and stays.
    if (def->expectation && args.size() >= 2 && !args[args.size() - 2].quoted &&
        args[args.size() - 2].text == "within") {
        auto s = parse_seconds(args.back().text);
        if (!s) throw StepError(quote(args.back().text) + " is not a duration (like 2s, 0.5s or 250ms)");
        step.within = *s;
        args.resize(args.size() - 2);
    }
    Args a(def->name, def->usage, std::move(args), base_dir);
    step.action = def->parse(a);
    return step;
}

Scenario parse_scenario(std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    Scenario sc;
    sc.file = file;
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // A bare file name has no parent path, so its steps resolve paths from the current folder.
    sc.dir = parent.empty() ? "." : parent.string();
    int line_no = 0;
    std::size_t pos = 0;
    // `<=` lets empty text, or text after a final newline, count as one more blank line, which
    // yields no step.
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Counted for blank and comment lines too, so that messages give the line number an editor
        // shows.
        ++line_no;
        try {
            if (auto step = parse_step(line, line_no, sc.dir)) sc.steps.push_back(std::move(*step));
        } catch (const StepError& e) {
            errors.push_back(file + ":" + std::to_string(line_no) + ": " + e.what());
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return sc;
}

Scenario load_scenario(const std::string& file, std::vector<std::string>& errors) {
    std::string text, error;
    // Returns a scenario without steps and one error, which has no line number as no line was
    // read.
    if (!read_file(file, text, error)) {
        errors.push_back(error);
        Scenario sc;
        sc.file = file;
        return sc;
    }
    return parse_scenario(text, file, errors);
}

}  // namespace moxie::app
