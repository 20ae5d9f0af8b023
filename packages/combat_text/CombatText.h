#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/World.h"

namespace pkg::combat_text {

enum class Style { Hit, Critical, Miss, Heal };

struct Popup {
    std::string text;
    Style style = Style::Hit;
    std::string over;    // path of the object the text floats over
    std::string parent;  // path of the object the text was made under; empty when none was given
    std::int64_t frame = 0;
};

// Floating combat text: numbers that rise over characters and fade. Every popup is recorded; with a
// parent given, a short-lived text object is also made under it.
class CombatTextService : public host::Service {
public:
    static constexpr std::size_t max_records = 10000;
    float lifetime = 1.0f;  // seconds, scaled time
    std::vector<Popup> popups;
    std::size_t count(Style s) const;
};

CombatTextService& combat_text();
void show(std::string text, Style style, host::Object* over, host::Object* parent = nullptr);

}  // namespace pkg::combat_text
