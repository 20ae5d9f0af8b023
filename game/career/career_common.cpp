/*
 * Small helpers for the career menus: sounds played through the shared sound manager, numbered
 * placeholders filled into fixed texts, and a balance sum handed on to AddCoins.
 */
#include "game/career/career_common.h"

#include <vector>

#include "game/audio_loading/SoundsManager.h"
#include "game/common/coins.h"
#include "host/Shared.h"

namespace game {

void career_click() {
    if (SoundsManager* s = host::shared(SoundsManager::instance)) s->SetAudio(Audio_Type::SoundBackScene);
}

void career_next_sound() {
    if (SoundsManager* s = host::shared(SoundsManager::instance)) s->SetAudio(Audio_Type::SoundNextScene);
}

std::string fill_placeholders(std::string_view text, std::initializer_list<std::string_view> args) {
    const std::vector<std::string_view> list(args);
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // A placeholder needs one to three characters between its braces, all digits, and a number
        // below the argument count. With two arguments "{1}" gives the second, while "{2}", "{}"
        // and "{x}" fall through and are copied one character at a time.
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
                std::size_t n = 0;
                bool digits = true;
                for (std::size_t k = i + 1; k < close; ++k) {
                    if (text[k] < '0' || text[k] > '9') digits = false;
                    n = n * 10 + static_cast<std::size_t>(text[k] - '0');
                }
                if (digits && n < list.size()) {
                    // The argument goes straight to the output and the scan resumes after the
                    // brace, so braces inside an argument are not expanded.
                    out += list[n];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

int add_saturating(int balance, long long amount) {
    return AddCoins(balance, amount);
}

}  // namespace game
