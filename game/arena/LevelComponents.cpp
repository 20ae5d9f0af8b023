/*
 * Gives small scene components their reactions to one kind of event each: the player entering a
 * trigger, an enable or disable, a new frame, or a call by name. The three trigger components work
 * alike: is_player filters who entered, and done_ limits them to one use. They act on objects
 * wired in the scene or on their own object, and LookAtPlayerScript can also find its target at
 * run time.
 */
#include "game/arena/LevelComponents.h"

#include "game/arena/GameManagerScript.h"
#include "game/arena/UIManagerScript.h"
#include "game/common/shown.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(TriggerPopUpOnEnterScript) {
    r.field<&TriggerPopUpOnEnterScript::message>("message");
    r.field<&TriggerPopUpOnEnterScript::objToEnable>("objToEnable");
    r.field<&TriggerPopUpOnEnterScript::objToDisable>("objToDisable");
}
HOST_REGISTER(ObjectEnableOnEnterScript) {
    r.field<&ObjectEnableOnEnterScript::objectToEnable>("objectToEnable");
    r.field<&ObjectEnableOnEnterScript::toSet>("toSet");
}
// No fields to register: it acts on its own object, so the scene has nothing to wire.
HOST_REGISTER(DisableObjOnEnterScript) {}
HOST_REGISTER(DisableObjWhenDisabledScript) {}
HOST_REGISTER(ObjToExplodeScript) {
    r.field<&ObjToExplodeScript::objToEnableOnStart>("objToEnableOnStart");
    r.field<&ObjToExplodeScript::objToExplode>("objToExplode");
    r.op<&ObjToExplodeScript::ExplodeObjMesh>("ExplodeObjMesh");
}
HOST_REGISTER(ObjectInstantiatorScrip) {
    r.field<&ObjectInstantiatorScrip::coinExplosion>("coinExplosion");
}
HOST_REGISTER(GameSpwanerScript) {
    r.field<&GameSpwanerScript::Env>("Env");
    r.field<&GameSpwanerScript::gameHolder>("gameHolder");
}
HOST_REGISTER(LookAtPlayerScript) {
    r.field<&LookAtPlayerScript::target>("target");
    r.field<&LookAtPlayerScript::HB>("HB");
    r.field<&LookAtPlayerScript::relativePos>("relativePos");
}
HOST_REGISTER(IndicatorAnim) {
    r.field<&IndicatorAnim::scrollSpeed>("scrollSpeed");
}
HOST_REGISTER(ToEnableOrDisableInteractionScript) {
    r.op<&ToEnableOrDisableInteractionScript::ToSetAnimation>("ToSetAnimation");
}
HOST_REGISTER(AnimationEventTriggererScript) {
    r.op<&AnimationEventTriggererScript::DisableAnimation>("DisableAnimation");
}
HOST_REGISTER(ShootingBillBoardScript) {}
HOST_REGISTER(PlayerHeadHandler) {
    r.field<&PlayerHeadHandler::objToEnable>("objToEnable");
    r.field<&PlayerHeadHandler::ObjToDisable>("ObjToDisable");
}

namespace {
// The tag is read from the object the collider reports, so that object itself must carry "Player".
bool is_player(const host::Collider& c) {
    return c.object().compare_tag("Player");
}
}  // namespace

void TriggerPopUpOnEnterScript::on_trigger_enter(host::Collider& other) {
    // done_ is set only after the player test, so another object crossing the trigger does not use
    // it up. Nothing resets it, so hiding and showing the trigger does not arm it again.
    if (done_ || !is_player(other)) return;
    done_ = true;
    // Without a UI manager the message is dropped, but the objects are still switched and the
    // trigger is spent.
    if (UIManagerScript* ui = host::shared(UIManagerScript::Insatnce)) ui->TriggerPopUpMessage(message);
    set_shown(objToEnable, true);
    set_shown(objToDisable, false);
}

void ObjectEnableOnEnterScript::on_trigger_enter(host::Collider& other) {
    if (done_ || !is_player(other)) return;
    done_ = true;
    set_shown(objectToEnable, toSet);
}

void DisableObjOnEnterScript::on_trigger_enter(host::Collider& other) {
    if (done_ || !is_player(other)) return;
    done_ = true;
    object().set_shown(false);
}

// Makes a disable last: if the object went inactive because its parent was hidden, it stays hidden
// when the parent is shown again.
void DisableObjWhenDisabledScript::on_disable() {
    object().set_shown(false);
}

void ObjToExplodeScript::on_enable() {
    set_shown(objToEnableOnStart, true);
}

// Runs on each enable, so showing the object a second time creates a second copy.
void ObjectInstantiatorScrip::on_enable() {
    host::instantiate(coinExplosion, transform().position(), transform().rotation());
}

void GameSpwanerScript::on_enable() {
    // Env is shown first, so it is already there when the new copy of gameHolder comes to life.
    set_shown(Env, true);
    host::instantiate(gameHolder);
}

void LookAtPlayerScript::resolve_target() {
    // A target that is already set is kept, which also makes the call in each frame cheap once the
    // player has been found.
    if (target) return;
    // The layout may be shown while the match manager is still being created: look again later.
    if (GameManagerScript* gm = host::shared(GameManagerScript::Instance)) target = gm->player;
}

void LookAtPlayerScript::on_create() {
    resolve_target();
}

void LookAtPlayerScript::on_frame() {
    // Tried again in each frame because on_create may have run too early; until a target turns up,
    // HB keeps its rotation.
    resolve_target();
    if (!target || !HB) return;
    HB->transform().look_at(target->transform().position());
}

void IndicatorAnim::on_frame() {
    // The offset depends on the current time alone, so uneven frames cause no drift: at -0.5 it is
    // -1.5 after 3 seconds. An object without a renderer is left alone.
    if (auto* r = object().get_component<host::Renderer>())
        r->set_texture_offset("_MainTex", host::Vec2{0.0f, host::time::now() * scrollSpeed});
}

// Switches off the animation component and leaves the object itself shown.
void ToEnableOrDisableInteractionScript::ToSetAnimation() {
    if (auto* a = object().get_component<host::LegacyAnimation>()) a->set_enabled(false);
}

void AnimationEventTriggererScript::DisableAnimation() {
    if (auto* a = object().get_component<host::LegacyAnimation>()) a->set_enabled(false);
}

}  // namespace game
