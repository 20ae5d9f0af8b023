#pragma once

#include <cstdint>

namespace host {
class Animator;
}
namespace pkg::vehicle {
class ControlHub;
}

namespace game {

// The driving template's control hub, and its player animation controller (null when either is missing).
pkg::vehicle::ControlHub* hub();
host::Animator* player_animator();
void set_player_bool(const char* name, bool value);

// A layer mask from scene data: -1 is every layer.
inline std::uint32_t layer_mask(int mask) {
    return static_cast<std::uint32_t>(mask);
}

}  // namespace game
