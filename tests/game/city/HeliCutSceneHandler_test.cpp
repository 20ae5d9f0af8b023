/*
 * Checks two pieces of the city cut scenes on one small scene written as JSON. One swaps the HUD
 * canvas and two lists of objects when its own object is shown, and is later told to bring the HUD
 * back. The other plays an ending when the player's collider enters it. The scene holds neither a
 * GameManagerScript nor a UIManagerScript, so the calls that want them must end in a log line.
 */
#include "game/city/HeliCutSceneHandler.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "host/animation.h"
#include "host/physics.h"
#include "host/ui.h"

namespace moxie::test {
namespace {

constexpr const char* kScene = R"({"name": "Cut", "objects": [
  {"name": "HUD", "components": [{"type": "Canvas"}]},
  {"name": "Gone"}, {"name": "Come", "shown": false},
  {"name": "Cut", "shown": false, "components": [{"type": "HeliCutSceneHandler", "canvasToDisable": ["/HUD"],
    "objToDisable": ["/Gone"], "objToEnable": ["/Come"]}]},
  {"name": "Chief", "components": [{"type": "Animator"}]},
  {"name": "Effect"}, {"name": "Talk", "shown": false},
  {"name": "Player", "tag": "Player", "components": [{"type": "CapsuleCollider"}]},
  {"name": "End", "components": [{"type": "BoxCollider", "isTrigger": true},
    {"type": "Env_1Level10EndDetectorScript", "policeChiefAnimation": "/Chief", "effect": "/Effect",
     "cutSceneData": ["/Talk"]}]}]})";

TEST(CityCutScenePieces, CanvasSwitcherHidesTheHudAroundTheCutScene) {
    Fixture f;
    f.load(kScene);
    // Showing the object is all that starts the cut scene: no handler method is called before the
    // canvas and both lists are checked.
    f.find("/Cut")->set_shown(true);
    EXPECT_FALSE(f.get<host::Canvas>("/HUD")->enabled());
    EXPECT_FALSE(f.find("/Gone")->shown());
    EXPECT_TRUE(f.find("/Come")->shown());
    f.get<game::HeliCutSceneHandler>("/Cut")->EnablePlayerData();
    EXPECT_TRUE(f.get<host::Canvas>("/HUD")->enabled());
    EXPECT_TRUE(f.find("/Gone")->shown());
}

TEST(CityCutScenePieces, ArenaEndingPlaysOnceAndWithoutAnArenaManagerOnlyRefuses) {
    Fixture f;
    f.load(kScene);
    f.frames(1);
    auto* end = f.get<game::Env_1Level10EndDetectorScript>("/End");
    end->on_trigger_enter(*f.get<host::CapsuleCollider>("/Player"));
    EXPECT_TRUE(end->isOnce);
    EXPECT_FALSE(f.find("/Effect")->shown());
    EXPECT_TRUE(f.find("/Talk")->shown());
    EXPECT_TRUE(f.get<host::Animator>("/Chief")->get_trigger("isTalk"));
    EXPECT_TRUE(f.logged("[game] Env_1Level10EndDetectorScript: no GameManagerScript in the scene"));
    // Talk is hidden by hand so that a second run would give itself away by showing it again;
    // isOnce has to stop that.
    f.find("/Talk")->set_shown(false);
    end->on_trigger_enter(*f.get<host::CapsuleCollider>("/Player"));
    EXPECT_FALSE(f.find("/Talk")->shown());
    end->TriggerMissionCompleteScreen();
    EXPECT_TRUE(f.logged("[game] Env_1Level10EndDetectorScript: no UIManagerScript in the scene"));
}

}  // namespace
}  // namespace moxie::test
