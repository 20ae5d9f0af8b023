/*
 * Small helpers for the city's scripts that do nothing when their target is missing, so callers
 * need no null checks of their own. The Object overloads of the animator helpers look up the
 * component and pass it on to the Animator overloads, which make the final check.
 */
#include "game/city/city_common.h"

#include "game/audio_loading/SoundsManager.h"
#include "host/Shared.h"
#include "host/animation.h"
#include "host/audio.h"
#include "packages/vehicle/ControlHub.h"

namespace game {

void set_music_volume(float volume) {
    SoundsManager* s = host::shared(SoundsManager::instance);
    if (!s) return;
    if (host::AudioSource* m = s->musicSource.get()) m->volume = volume;
}

// Both references are tested before either is used; with one of them gone, the object stays where
// it is.
void move_to_spot(const host::Ref<host::Object>& who, const host::Ref<host::Object>& spot) {
    if (who && spot) who->transform().set_position(spot->transform().position());
}

void move_to_pose(const host::Ref<host::Object>& who, const host::Ref<host::Object>& spot) {
    if (who && spot) who->transform().move_to(*spot);
}

void play_state(const host::Ref<host::Animator>& anim, std::string_view state) {
    if (host::Animator* a = anim.get()) a->play(state);
}

void set_anim_bool(const host::Ref<host::Animator>& anim, std::string_view name, bool value) {
    if (host::Animator* a = anim.get()) a->set_bool(name, value);
}

void play_state(const host::Ref<host::Object>& who, std::string_view state) {
    if (who) play_state(host::Ref<host::Animator>(who->get_component<host::Animator>()), state);
}

void set_anim_bool(const host::Ref<host::Object>& who, std::string_view name, bool value) {
    if (who) set_anim_bool(host::Ref<host::Animator>(who->get_component<host::Animator>()), name, value);
}

// A scene without a control hub counts as not driving.
bool player_driving() {
    const pkg::vehicle::ControlHub* hub = host::shared(pkg::vehicle::ControlHub::instance);
    return hub && hub->driving();
}

}  // namespace game
