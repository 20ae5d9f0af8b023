// Scenario text through the step parser: every input must parse or be refused with messages, never
// crash, and each word the tokenizer reads must survive quoting and reading back. Each `~ PATTERN` in
// it is also matched against the whole input, which must end in time (libFuzzer's -timeout) or be
// refused: back-references and texts over the bound are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario.h"
#include "app/steps.h"
#include "app/text.h"
#include "app/values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const moxie::app::Scenario sc = moxie::app::parse_scenario(text, "fuzz/scenario.txt", errors);
    // A parsed step is a line of the input, and a refused one says which line.
    for (const auto& step : sc.steps)
        if (step.line < 1 || !step.def || !step.action) __builtin_trap();
    for (const auto& e : errors)
        if (e.rfind("fuzz/scenario.txt:", 0) != 0) __builtin_trap();

    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        std::vector<moxie::app::Token> words;
        std::string err;
        if (moxie::app::tokenize(line, words, err)) {
            for (std::size_t i = 0; i + 1 < words.size(); ++i) {
                if (words[i].quoted || words[i].text != "~") continue;
                try {
                    moxie::app::compare_text(std::string(text), moxie::app::CompareOp::match,
                                             words[i + 1].text);
                } catch (const moxie::app::StepError&) {
                }
            }
            for (const auto& w : words) {
                std::vector<moxie::app::Token> back;
                if (!moxie::app::tokenize(moxie::app::quote(w.text), back, err) || back.size() != 1 ||
                    back[0].text != w.text || !back[0].quoted)
                    __builtin_trap();
            }
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return 0;
}
