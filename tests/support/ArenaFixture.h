/*
 * Gives arena tests a complete scene as JSON, with helpers to change it, load it and look at the
 * result. Each test gets its own in-memory preferences and a registered bot template, but no scene
 * is loaded until the test calls load. The usual path is to take base_arena, edit it through root
 * or holder_of, pass it to load, then step fx and read objects back by path or type. Edits have to
 * come before load, because the world receives only a text copy.
 */
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "game/arena/GameManagerScript.h"
#include "game/arena/SoloModeHandlerScript.h"
#include "game/arena/TPS_EnemyHandlerScript.h"
#include "game/arena/UIManagerScript.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/ui.h"
#include "packages/shooter/AIShooter.h"
#include "packages/shooter/HealthController.h"

namespace moxie::test {

// A solo arena: holder, router, player, HUD, result screens, the match UI, one wave layout and the
// match manager, with a bot template "Bot" (body collider with the health, a head collider above it).
class ArenaTest : public ::testing::Test {
protected:
    // The template is registered before any test body runs, under the same name that the GM
    // object's Enemies list and spawn_bot use. Changing the name here means changing it in both of
    // those.
    ArenaTest() {
        std::string error;
        store = host::Prefs::open(":memory:", error);
        host::set_current_prefs(store.get());
        fx.add_template("Bot", bot_template().dump());
    }
    // This body runs before the members are destroyed, so the global pointer is cleared while the
    // store still exists and never points at a freed one.
    ~ArenaTest() override { host::set_current_prefs(nullptr); }

public:
    // hCanvas and coinEffect name the HB and Coin children, so they must be renamed together. Head
    // is a separate child 2.25 above the bot's origin, with its own collider and no
    // HealthController; the health sits on the root object.
    static nlohmann::json bot_template() {
        return nlohmann::json::parse(R"({"name": "Bot", "tag": "Enemy", "components": [
            {"type": "CapsuleCollider", "center": [0, 1, 0]},
            {"type": "HealthController", "maxHealth": 100},
            {"type": "AIShooter", "canShoot": false, "canMove": false},
            {"type": "AIWeaponHandler"},
            {"type": "TPS_EnemyHandlerScript", "isSolo": true, "hCanvas": "/HB", "coinEffect": "/Coin"}],
          "children": [
            {"name": "Head", "tag": "Enemy", "position": [0, 2.25, 0],
             "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "EnemyHeadshot"}]},
            {"name": "HB"},
            {"name": "Coin", "shown": false}]})");
    }

    // Builds a new value on each call, so one test's edits cannot reach another. Objects refer to
    // each other by path: a leading / starts at the scene's roots, ./ at the object's own children
    // and ../ at its siblings, so moving or renaming an object means changing the paths that name
    // it. Each clip the router names has an entry with a length under assets. The first level has
    // enemiesInLevel 5 and the second 2, while SSpawn holds two points, S0 and S1.
    static nlohmann::json base_arena() {
        return nlohmann::json::parse(R"({"name": "Arena",
  "assets": {"clips": {"die": {"length": 0.5}, "hs": {"length": 0.3}, "coin": {"length": 0.2},
                       "star": {"length": 0.2}, "win": {"length": 3}, "lose": {"length": 3},
                       "music": {"length": 60}, "dead": {"length": 1}}},
  "objects": [
  {"name": "Holder", "components": [{"type": "MMStatsHolder", "selectedMode": 0, "selectedLevelID": 0,
     "envSceneName": ["Arena"],
     "LevelsData": [{"LevelNo": "1", "envID": 0, "enemiesInLevel": 5},
                    {"LevelNo": "2", "envID": 0, "enemiesInLevel": 2}]}]},
  {"name": "Router", "components": [{"type": "SoundHandlerScript", "bgSource": "./Bg", "otherSource": "./Fx",
     "dieSFX": ["die"], "headshotSFX": "hs", "coinSFX": "coin", "starSFX": "star", "playerDeadSound": "dead",
     "missionCompleteFailedClips": ["win", "lose"], "gameplayBG": ["music"]}],
   "children": [{"name": "Bg", "tag": "BGSource", "components": [{"type": "AudioSource", "playOnAwake": false}]},
                {"name": "Fx", "tag": "SFXSource", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "CapsuleCollider", "center": [0, 1, 0]},
     {"type": "HealthController", "maxHealth": 100},
     {"type": "CharacterMotor"}]},
  {"name": "Canvas", "children": [
     {"name": "Counter", "components": [{"type": "Text"}, {"type": "Animator"}]},
     {"name": "Cash", "components": [{"type": "Text", "text": "0"}]},
     {"name": "LevelLabel", "components": [{"type": "Text"}]},
     {"name": "Clock", "components": [{"type": "Text"}, {"type": "TimeCalculatorScript", "timerText": "/Canvas/Clock"}]},
     {"name": "PlayerUI"},
     {"name": "OtherUI"},
     {"name": "Headshot", "shown": false, "components": [{"type": "AutoDisabler", "time": 2, "isHeadshotAnim": true}]},
     {"name": "Pause", "shown": false},
     {"name": "Complete", "shown": false, "components": [{"type": "MissionCompleteHandlerScript",
        "headshotTM": "./H", "totalKillTM": "./K", "achievedCoinsTM": "./C", "TimeTag": "./T", "btnNext": "./Next",
        "stars": ["./S0", "./S1", "./S2"]}],
      "children": [{"name": "H", "components": [{"type": "Text"}]}, {"name": "K", "components": [{"type": "Text"}]},
                   {"name": "C", "components": [{"type": "Text", "text": "0"}]}, {"name": "T", "components": [{"type": "Text"}]},
                   {"name": "Next"}, {"name": "S0", "shown": false}, {"name": "S1", "shown": false}, {"name": "S2", "shown": false}]},
     {"name": "Failed", "shown": false, "components": [{"type": "MissionFailedHandlerScript",
        "headshotTM": "./H", "totalKillTM": "./K", "achievedCoinsTM": "./C", "timerTag": "./T"}],
      "children": [{"name": "H", "components": [{"type": "Text"}]}, {"name": "K", "components": [{"type": "Text"}]},
                   {"name": "C", "components": [{"type": "Text", "text": "0"}]}, {"name": "T", "components": [{"type": "Text"}]}]}]},
  {"name": "Loader", "components": [{"type": "ArenaSceneLoader"}]},
  {"name": "UI", "components": [{"type": "UIManagerScript", "Screens": ["/Canvas/Pause", "/Canvas/Complete", "/Canvas/Failed"],
     "playerUI": ["/Canvas/PlayerUI"], "otherUI": ["/Canvas/OtherUI"], "headshot": "/Canvas/Headshot"}]},
  {"name": "Layouts", "children": [
     {"name": "Waves", "shown": false, "children": [
        {"name": "Solo", "components": [{"type": "SoloModeHandlerScript", "PSpawnHolder": "../PSpawn", "SSpawnHolder": "../SSpawn"}]},
        {"name": "PSpawn", "children": [{"name": "P0", "position": [0, 0, -10]}]},
        {"name": "SSpawn", "children": [{"name": "S0", "position": [0, 0, 10]}, {"name": "S1", "position": [4, 0, 10]}]}]}]},
  {"name": "GM", "components": [{"type": "GameManagerScript", "Enemies": [{"template": "Bot"}], "player": "/Player",
     "levelPlacementHolder": ["/Layouts/Waves"], "enemiesCounter": "/Canvas/Counter",
     "InGameCashCounter": "/Canvas/Cash", "levelsCounters": "/Canvas/LevelLabel"}]}]})");
    }

    // The object of that name among the scene's roots.
    static nlohmann::json& root(nlohmann::json& scene, const std::string& name) {
        // Iterating by reference matters: the result must point into the caller's scene, so that
        // assigning through it changes what load later sends. It is valid only while that scene
        // lives and its objects array is not resized.
        for (auto& o : scene["objects"])
            if (o["name"] == name) return o;
        // Throwing makes a misspelt root name end the test at once, as there is no element to
        // return a reference to. Nested objects such as Canvas/Clock are not searched.
        throw std::runtime_error("no root " + name);
    }
    static nlohmann::json& holder_of(nlohmann::json& scene) { return root(scene, "Holder")["components"][0]; }

protected:
    void load(const nlohmann::json& scene) { fx.load(scene.dump()); }

    // Read from the static on each call instead of being stored, so a test that loads a second
    // scene gets whatever Instance holds at that point.
    game::GameManagerScript* gm() const { return game::GameManagerScript::Instance.get(); }
    game::UIManagerScript* ui() const { return game::UIManagerScript::Insatnce.get(); }
    game::SoloModeHandlerScript* solo() const {
        return host::find_object_of_type<game::SoloModeHandlerScript>();
    }
    host::Object* find(std::string_view path) const { return fx.find(path); }
    // A path that finds nothing also gives false, so a test that expects a hidden object should
    // check find as well.
    bool shown(std::string_view path) const {
        const host::Object* o = fx.find(path);
        return o && o->shown();
    }
    std::string text(std::string_view path) const {
        const auto* t = fx.get<host::Text>(path);
        // Returns a readable marker when the object or its Text is missing, so a failed comparison
        // prints the path instead of crashing on null.
        return t ? t->text : "<no text at " + std::string(path) + ">";
    }

    // Live bots in the scene (roots carrying the bot component).
    std::vector<host::Object*> bots() const {
        // Health decides who counts, not presence in the scene: with 5 bots spawned and 2 at zero
        // health but not yet removed, the result has 3. The pointers are a snapshot, so ask again
        // after stepping the world.
        std::vector<host::Object*> out;
        for (auto* b : host::find_objects_of_type<game::TPS_EnemyHandlerScript>()) {
            auto* hc = b->object().get_component<pkg::shooter::HealthController>();
            if (hc && !hc->is_dead()) out.push_back(&b->object());
        }
        return out;
    }
    // Places a bot directly, without going through the match manager or the wave layout. The
    // default position equals spawn point S0. The result is null if the template cannot be loaded.
    host::Object* spawn_bot(host::Vec3 at = {0, 0, 10}) {
        host::Object* t = fx.world.load_template("Bot");
        return t ? fx.world.instantiate(*t, host::Pose{at, host::Quat::identity()}) : nullptr;
    }
    static pkg::shooter::HealthController* health(host::Object* o) {
        return o ? o->get_component<pkg::shooter::HealthController>() : nullptr;
    }
    // Needs a non-null bot with a HealthController, which holds for everything bots returns.
    void kill(host::Object* bot) { health(bot)->set_health(0); }

    // Declared before fx so that it is destroyed after it: the store outlives the world.
    std::unique_ptr<host::Prefs> store;
    Fixture fx;
};

}  // namespace moxie::test
