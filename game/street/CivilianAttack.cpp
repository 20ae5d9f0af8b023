#include "game/street/CivilianAttack.h"

#include "game/city/GameManager.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/math.h"
#include "host/navigation.h"

namespace game {

HOST_RECORD(CivilianScripts) {
    r.field<&CivilianScripts::scripts>("scripts");
}

HOST_REGISTER(CivilianAttack) {
    r.field<&CivilianAttack::agent>("agent");
    r.state<&CivilianAttack::player_>("player");
    r.field<&CivilianAttack::isStartFighting>("isStartFighting");
    r.state<&CivilianAttack::anim>("anim");
    r.field<&CivilianAttack::disableScripts>("disableScripts");
    r.op<&CivilianAttack::navigate>("navigate");
    r.op<&CivilianAttack::GetPlayerPos>("GetPlayerPos");
    r.op<&CivilianAttack::resetPlayerAI>("resetPlayerAI");
}

void CivilianAttack::on_enable() {
    invoke("GetPlayerPos", 1.0);
}

void CivilianAttack::on_first_frame() {
    anim = object().get_component_in_children<host::Animator>();
}

void CivilianAttack::GetPlayerPos() {
    // Without the city director the search by tag below finds the player.
    if (GameManager* gm = host::shared(GameManager::instance); gm && gm->_Player) player_ = gm->_Player;
}

void CivilianAttack::on_frame() {
    if (!player_) player_ = host::find_with_tag("Player");
    if (player_) navigate();
}

namespace {
void set(host::Animator* a, const char* name, bool v) {
    if (a) a->set_bool(name, v);
}
}  // namespace

namespace {
constexpr float kReaim = 0.5f;  // metres
}  // namespace

void CivilianAttack::navigate() {
    if (!isStartFighting) return;
    host::NavAgent* a = agent.get();
    const host::Object* p = player_.get();
    // A removed or switched-off agent (a dead fighter's) walks nobody.
    if (!a || !a->is_active() || !p) return;
    host::Animator* an = anim.get();
    a->set_is_stopped(false);
    set(an, "Run", true);
    const host::Vec3 target = p->transform().position();
    // A new destination holds the path pending for a frame, so re-aiming at a walking player every frame
    // would keep the fighter running for good: it re-aims once the player has left the path's end.
    if (!a->has_path() || a->path_pending() || host::distance(target, a->destination()) > kReaim)
        a->set_destination(target);
    if (a->path_pending()) {
        set(an, "Run", true);
        set(an, "Fight", false);
        return;
    }
    if (a->remaining_distance() > a->stopping_distance) return;
    set(an, "Run", false);
    set(an, "Fight", true);
    if (a->has_path() && host::sqr_length(a->velocity()) > 0.0f) return;
    host::Vec3 to = target - transform().position();
    to.y = 0.0f;
    if (host::sqr_length(to) > 1e-8f) transform().set_rotation(host::look_rotation(host::normalized(to)));
    a->set_is_stopped(true);
}

void CivilianAttack::resetPlayerAI() {
    host::NavAgent* a = agent.get();
    if (!a) return;
    a->set_is_stopped(true);
    a->reset_path();
    a->set_is_stopped(false);
}

}  // namespace game
