#include "game/arena/PlayerPickUpItemScript.h"

#include <algorithm>

#include "game/arena/LevelPlacemenetManager.h"
#include "game/arena/UIManagerScript.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(PlayerPickUpItemScript) {
    r.field<&PlayerPickUpItemScript::objToPick>("objToPick");
    r.state<&PlayerPickUpItemScript::isComplete>("isComplete");
    r.state<&PlayerPickUpItemScript::isPress>("isPress");
    r.state<&PlayerPickUpItemScript::isTap>("isTap");
    r.field<&PlayerPickUpItemScript::filler>("filler");
    r.field<&PlayerPickUpItemScript::btnPressButton>("btnPressButton");
    r.field<&PlayerPickUpItemScript::effect>("effect");
    r.field<&PlayerPickUpItemScript::bombIcon>("bombIcon");
    r.field<&PlayerPickUpItemScript::messageOnPickup>("messageOnPickup");
    r.field<&PlayerPickUpItemScript::levelID>("levelID").range(-1, 1000000);
    r.state<&PlayerPickUpItemScript::gauge_>("gauge");
    r.op<&PlayerPickUpItemScript::OnButtonDown>("OnButtonDown");
    r.op<&PlayerPickUpItemScript::OnButtonUp>("OnButtonUp");
}

bool PlayerPickUpItemScript::is_player(const host::Collider& c) {
    if (c.object().tag() == "Player") return true;
    const host::Rigidbody* body = c.attached_body();
    return body && body->object().tag() == "Player";
}

void PlayerPickUpItemScript::set_gauge(float v) {
    gauge_ = std::clamp(v, 0.0f, 1.0f);
    if (host::Image* f = filler.get()) f->set_fill_amount(gauge_);
}

void PlayerPickUpItemScript::show_gauge(bool shown) {
    set_shown(btnPressButton, shown);
    if (filler) filler->object().set_shown(shown);
}

void PlayerPickUpItemScript::on_trigger_enter(host::Collider& other) {
    if (isComplete || !is_player(other)) return;
    show_gauge(true);
    set_shown(effect, false);
}

void PlayerPickUpItemScript::on_trigger_exit(host::Collider& other) {
    if (isComplete || !is_player(other)) return;
    // The hold button goes with the gauge, so the hold ends here: otherwise the chains would go on filling
    // out of sight and could complete the pick away from it.
    isPress = false;
    isTap = false;
    set_gauge(0.0f);
    show_gauge(false);
    set_shown(effect, true);
}

void PlayerPickUpItemScript::OnButtonDown() {
    host::log("On Mouse Down");
    isPress = true;
    isTap = true;
}

void PlayerPickUpItemScript::OnButtonUp() {
    host::log("On Mouse Up");
    isPress = false;
}

void PlayerPickUpItemScript::on_frame() {
    if (isComplete) return;
    if (isTap && isPress) {
        host::log("Is Press!");
        start_sequence(Filling());
    } else if (isTap) {
        isTap = false;
        set_gauge(0.0f);
    }
}

// One chain a frame while the button is held, so the gauge fills faster the longer it is held.
host::Sequence PlayerPickUpItemScript::Filling() {
    while (true) {
        co_await host::wait(0.15);
        if (!isPress || isComplete) co_return;
        set_gauge(gauge_ + step);
        // The steps of 0.001 add up to a little under or over 1: full is reaching it, not equalling it.
        if (gauge_ >= 1.0f) {
            complete();
            co_return;
        }
    }
}

void PlayerPickUpItemScript::complete() {
    if (isComplete) return;
    isComplete = true;
    set_shown(objToPick, true);
    int level = levelID;
    LevelPlacemenetManager* placement = host::shared(LevelPlacemenetManager::Instance);
    if (level == in_play) level = placement ? placement->SelectedLevelID : -1;
    if (placement && level >= 0)
        placement->SetKIllBAseInLevel(level);
    else
        refuse("PlayerPickUpItemScript: no designed level to reach the objective of");
    set_shown(objToPick, false);
    // Hiding this object stops every filling chain still running, this one too.
    object().set_shown(false);
    show_gauge(false);
    set_shown(bombIcon, true);
    if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce))
        ui->TriggerPopUpMessage(messageOnPickup);
}

}  // namespace game
