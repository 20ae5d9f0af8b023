#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/PathNames.h"
#include "host/World.h"

namespace pkg::combat_text {

enum class Style { Hit, Critical, Miss, Heal };

// Paths are views into the service's own table of names, so that a popup records without allocating; they
// stay valid as long as the run.
struct Popup {
    std::string text;
    Style style = Style::Hit;
    std::string_view over;    // path of the object the text floats over
    std::string_view parent;  // path of the object the text was made under; empty when none was given
    std::int64_t frame = 0;
};

// Floating combat text: numbers that rise over characters and fade. Every popup is recorded; with a
// parent given, a short-lived text object is also made under it.
class CombatTextService : public host::Service {
public:
    static constexpr std::size_t max_records = 10000;
    CombatTextService() { popups.reserve(max_records); }
    float lifetime = 1.0f;  // seconds, scaled time
    std::vector<Popup> popups;
    std::size_t count(Style s) const;
    // The object's path, kept in the service's table of names.
    std::string_view name_of(const host::Object& o);

private:
    host::PathNames names_;
};

CombatTextService& combat_text();
void show(std::string text, Style style, host::Object* over, host::Object* parent = nullptr);

}  // namespace pkg::combat_text
