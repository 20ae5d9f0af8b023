#pragma once

#include <string>
#include <string_view>

namespace game {

// The career menus' click: the city sound router's back-scene sound, skipped when the scene has none.
void career_click();
// The city sound router's next-scene sound, skipped when the scene has none.
void career_next_sound();

// Fills "{0}", "{1}", ... of a fixed text with the arguments; any other brace, and a placeholder without
// an argument, stays as written. The text is the game's own, never read from data.
std::string fill_placeholders(std::string_view text, std::initializer_list<std::string_view> args);

// The balance after adding an amount, saturating at the int range (the amount may be negative).
int add_saturating(int balance, long long amount);

}  // namespace game
