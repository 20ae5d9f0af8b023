#pragma once

#include <string_view>

#include "host/Object.h"
#include "host/Ref.h"
#include "host/animation.h"

namespace game {

// The music volume of the city's sound router; skipped when the scene has no SoundsManager (or it has no
// music source).
void set_music_volume(float volume);

// Moves an object to a spot's world position (its rotation stays), or to its position and rotation.
void move_to_spot(const host::Ref<host::Object>& who, const host::Ref<host::Object>& spot);
void move_to_pose(const host::Ref<host::Object>& who, const host::Ref<host::Object>& spot);

// Plays a state on the animator of an object, or sets a bool parameter on it; nothing when either is
// missing.
void play_state(const host::Ref<host::Object>& who, std::string_view state);
void set_anim_bool(const host::Ref<host::Object>& who, std::string_view name, bool value);
void play_state(const host::Ref<host::Animator>& anim, std::string_view state);
void set_anim_bool(const host::Ref<host::Animator>& anim, std::string_view name, bool value);

// Whether the driving template's control hub says the player is driving.
bool player_driving();

}  // namespace game
