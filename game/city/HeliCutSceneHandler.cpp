/*
 * Switches canvases and object groups around cut scenes, and starts the closing scene of an arena
 * level when the player enters a trigger. Enabling the first component hides the HUD, and
 * EnablePlayerData brings it back. The second component runs its scene once, and
 * TriggerMissionCompleteScreen then asks the arena's HUD for the final screen.
 */
#include "game/city/HeliCutSceneHandler.h"

#include <string_view>

#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/Event.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/physics.h"
#include "host/ui.h"

namespace game {

HOST_REGISTER(HeliCutSceneHandler) {
    r.field<&HeliCutSceneHandler::canvasToDisable>("canvasToDisable");
    r.field<&HeliCutSceneHandler::objToDisable>("objToDisable");
    r.field<&HeliCutSceneHandler::objToEnable>("objToEnable");
    r.op<&HeliCutSceneHandler::EnablePlayerData>("EnablePlayerData");
}

HOST_REGISTER(Env_1Level10EndDetectorScript) {
    r.state<&Env_1Level10EndDetectorScript::isOnce>("isOnce");
    r.field<&Env_1Level10EndDetectorScript::policeChiefAnimation>("policeChiefAnimation");
    r.field<&Env_1Level10EndDetectorScript::tpsPlayerPos>("tpsPlayerPos");
    r.field<&Env_1Level10EndDetectorScript::effect>("effect");
    r.field<&Env_1Level10EndDetectorScript::cutSceneData>("cutSceneData");
    r.field<&Env_1Level10EndDetectorScript::objToEnable>("objToEnable");
    r.field<&Env_1Level10EndDetectorScript::objToDisable>("objToDisable");
    r.op<&Env_1Level10EndDetectorScript::TriggerMissionCompleteScreen>("TriggerMissionCompleteScreen");
}

// Canvases are disabled as components, so their objects stay active, while the two object lists
// are switched as whole objects.
void HeliCutSceneHandler::on_enable() {
    for (const auto& c : canvasToDisable)
        if (host::Canvas* cv = c.get()) cv->set_enabled(false);
    set_shown(objToDisable, false);
    set_shown(objToEnable, true);
}

void HeliCutSceneHandler::EnablePlayerData() {
    for (const auto& c : canvasToDisable)
        if (host::Canvas* cv = c.get()) cv->set_enabled(true);
    set_shown(objToDisable, true);
}

namespace {
// The arena's match manager and HUD live in a layer beside this one: they are reached by class name.
bool call_arena(std::string_view cls, std::string_view op, std::initializer_list<host::Value> args) {
    // A class unknown to the registry and a known class with no object in the scene end in the
    // same refusal.
    const host::ClassInfo* info = host::Registry::get().find(cls);
    host::Component* c = info ? host::World::current().find_object_of_type(*info) : nullptr;
    if (!c) {
        refuse("Env_1Level10EndDetectorScript: no ", cls, " in the scene");
        return false;
    }
    // The span only views the caller's initializer list, which lives until the calling statement
    // ends.
    return host::call_op(*c, op, std::span<const host::Value>(args.begin(), args.size()));
}
}  // namespace

void Env_1Level10EndDetectorScript::on_trigger_enter(host::Collider& other) {
    if (isOnce || !other.object().compare_tag("Player")) return;
    // Set before anything else happens, so a second collider of the player does not start the
    // scene again.
    isOnce = true;
    // The result is ignored: without the arena's manager the rest of the scene still runs.
    call_arena("GameManagerScript", "ToSetFpsController", {host::Value::of(false)});
    set_shown(effect, false);
    if (host::Animator* a = policeChiefAnimation.get()) a->set_trigger("isTalk");
    set_shown(cutSceneData, true);
    set_shown(objToEnable, true);
    set_shown(objToDisable, false);
}

void Env_1Level10EndDetectorScript::TriggerMissionCompleteScreen() {
    call_arena("UIManagerScript", "TriggerScreen", {host::Value::of(1), host::Value::of(5)});
}

}  // namespace game
