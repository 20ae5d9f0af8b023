/*
 * Provides a compact city scene as JSON and the CityTest class that loads it for the director,
 * conversation and stage tests. load_city writes the play mode and stage to the profile, registers
 * the templates the scene names, then loads it and keeps a pointer to the director. It has to come
 * first in a test, because gm is null until then. The scene's paths and list sizes are part of the
 * contract: tests look objects up by path and expect three stages, three groups and two phone
 * texts. The two remaining helpers measure how long an object takes to appear and count shown
 * copies by name.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "game/city/GameManager.h"
#include "game/profile/Keys.h"

namespace moxie::test {

// A small city: the director with its call panel, conversation screen and stages, the mission script
// with its ATM objects, and two mission spots. Frames are 10 ms, so the city's waits fall on frames.
inline constexpr const char* kCityScene = R"({
  "name": "CityTest",
  "assets": {"clips": {"c0": {"length": 1}, "c1": {"length": 1}, "c2": {"length": 1}, "music": {"length": 9}},
             "pictures": {"s0": {}, "s1": {}, "s2": {}, "s3": {}, "s4": {}}},
  "objects": [
    {"name": "Sound", "components": [{"type": "SoundsManager", "musicSource": "./Music", "musicBGgp": ["music"]}],
     "children": [{"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
    {"name": "Voice", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Director", "components": [{"type": "GameManager",
      "phoneAllTitle": ["T0", "T1"], "phoneAllLevels": ["D0", "D1"], "phoneCallPanel": "/Phone",
      "phoneCallTitle": "/Phone/Title", "phoneCallDescription": "/Phone/Desc",
      "conversationScreen": "/Conv", "conversationScreenText": "/Conv/Text", "countDown": true,
      "firstCutSceneCam": {"template": "CutCam"}, "FadingImageAnim": "/Fade", "_Player": "/Player",
      "playerAnim": "/Player", "_playerTpos_1": "/Player/Model", "_playerTpos_2": "/Player/Posed",
      "teleBossAuidoSource": "/Voice", "bossTelePhonicAudio": ["c0"],
      "CulpritImage": "/Conv/Culprits/Frame/Portrait", "Name_text": "/Conv/Culprits/Name",
      "CulpritImagesObject": "/Conv/Culprits", "sprites": ["s0", "s1", "s2", "s3", "s4"],
      "allLevels": ["/Groups/G0", "/Groups/G1", "/Groups/G2"],
      "_LevelStats": ["/Stages/S0", "/Stages/S1", "/Stages/S2"],
      "ObjectivePanel": "/Objective", "ObjectiveText": "/Objective/Text",
      "police": [{"template": "Cop"}, {"template": "Cop"}], "policeCutScene": {"template": "CutCam"},
      "Disabl_EnableObjects": ["/HUD"], "playerPosForSecondScene": "/Spot2",
      "Sceneconversation": [{}, {}, {}, {"levelText": ["Hi."], "voiceClips": []}, {}, {}, {}]}]},
    {"name": "Player", "tag": "Player", "components": [{"type": "Animator"},
      {"type": "CapsuleCollider"}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
     "children": [{"name": "Model"}, {"name": "Posed", "shown": false, "components": [{"type": "Animator"}]}]},
    {"name": "Phone", "shown": false, "children": [
      {"name": "Title", "components": [{"type": "Text"}]}, {"name": "Desc", "components": [{"type": "Text"}]}]},
    {"name": "Conv", "shown": false, "children": [
      {"name": "Text", "components": [{"type": "Text"}]},
      {"name": "Culprits", "shown": false, "children": [
        {"name": "Frame", "children": [{"name": "Portrait", "components": [{"type": "Image"}]}]},
        {"name": "Name", "components": [{"type": "Text"}]}]}]},
    {"name": "Fade", "components": [{"type": "Animator", "states": {"ImageFadeIn": {"length": 1}, "ImageFadeOut": {"length": 1}}}]},
    {"name": "HUD"},
    {"name": "Objective", "shown": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "Spot1", "position": [10, 0, 0]},
    {"name": "Spot2", "position": [20, 0, 5]},
    {"name": "Groups", "children": [{"name": "G0"}, {"name": "G1"}, {"name": "G2"}]},
    {"name": "Stages", "children": [
      {"name": "S0", "shown": false, "components": [{"type": "LevelStats", "DisableObject": ["./Props"]}],
       "children": [{"name": "Props", "shown": false}]},
      {"name": "S1", "shown": false, "components": [{"type": "LevelStats", "PlayerspawnPoints": "/Spot1",
        "missionObject": "Rob the ATM", "Level_1": true}]},
      {"name": "S2", "shown": false, "components": [{"type": "LevelStats", "scenesTime": [1],
        "DisableObject": ["./Props"], "PlayerspawnPoints": "/Spot2", "missionObject": "Club"}],
       "children": [{"name": "Props"}]}]},
    {"name": "ATMUI", "children": [
      {"name": "Instruction", "shown": false},
      {"name": "Filler", "shown": false, "children": [
        {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0}]},
        {"name": "Percent", "components": [{"type": "Text"}]}]},
      {"name": "Amount", "shown": false, "components": [{"type": "Text"}]},
      {"name": "Alert", "shown": false, "components": [{"type": "Text"}]},
      {"name": "Con", "shown": false, "children": [{"name": "Line", "components": [{"type": "Text"}]}]}]},
    {"name": "Police0", "position": [5, 0, 5]},
    {"name": "Police1", "position": [-5, 0, 5]},
    {"name": "Missions", "components": [{"type": "LevelsDesign", "AtmHackObjects": {
      "imageFillerATM_Hack": "/ATMUI/Filler/Bar", "progressText": "/ATMUI/Filler/Percent",
      "ATM_Instruction": "/ATMUI/Instruction", "FillerObject": "/ATMUI/Filler", "HackAmountText": "/ATMUI/Amount",
      "ATM_StealCon": "/ATMUI/Con", "conversationText": "/ATMUI/Con/Line", "ATM_HackText": "Go!",
      "policePos": ["/Police0", "/Police1"], "policeAlerttring": "Police!", "policeAlertText": "/ATMUI/Alert",
      "policeAlertObjective": "/ATMUI/Alert"}}]},
    {"name": "AtmSpot", "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "LevelModes", "LDscript": "/Missions", "SelectGameMode": "ATM"}]},
    {"name": "StopSpot", "position": [50, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "LevelModes", "LDscript": "/Missions", "SelectGameMode": "carStop"}]},
    {"name": "Car", "tag": "PlayerCar", "position": [50, 0, 0], "components": [{"type": "BoxCollider"},
      {"type": "Rigidbody", "useGravity": false}, {"type": "CarController"}]}
  ]
})";

// A fresh in-memory profile, the city scene above, and the mode given.
class CityTest : public GameFixture {
protected:
    // Runs no frame after loading, so a test that needs the director's first-frame work must step
    // one itself. The ASSERT at the end leaves only this function; a calling test carries on after
    // a failure, with gm null.
    void load_city(int mode = 1, int stage = 0) {
        // Profile values are written before the load, so they are in place whenever the scene's
        // scripts read them. Mode 1 is reported as CityDisaster and mode 3 as BankRobbery in the
        // director's tests.
        prefs().set_int(game::key::playMode, mode);
        // The stage is an index from zero into the director's lists. Stage 1 therefore means S1,
        // G1, T1 and D1, and stage 5 lies outside all of them.
        prefs().set_int("_levels", stage);
        // The delta is in microseconds: 10000 gives 100 frames a second, so a 15 s count-down
        // takes 1500 frames.
        fx.world.set_frame_delta_us(10000);
        // Both firstCutSceneCam and policeCutScene name this template. Its object keeps the name
        // CutCam, which lets tests count live cameras.
        fx.add_template("CutCam", R"({"name": "CutCam"})");
        // Named twice in the director's police list.
        fx.add_template("Cop", R"({"name": "Cop", "tag": "Police"})");
        fx.load(kCityScene);
        // The pointer is borrowed from the loaded scene and must not be used once the director
        // object is gone.
        gm = get<game::GameManager>("/Director");
        ASSERT_NE(gm, nullptr);
    }
    // Steps until the object is shown; the seconds it took, or -1 past the limit.
    double until_shown(std::string_view path, double limit) {
        // Time is taken from this call and not from the scene load, so a second wait in the same
        // test starts again at zero.
        const double start = host::time::now();
        // Checked before stepping: an object that is already shown gives 0 without running a
        // frame. A test that demands a result above 0 thus also rejects a panel that was open too
        // early.
        while (!shown(path)) {
            // The limit itself is still allowed. Only a time beyond it gives up, so the world may
            // run about one frame past the limit. A negative result cannot be confused with a
            // measured time.
            if (host::time::now() - start > limit) return -1;
            // Single steps keep the result accurate to one frame, 10 ms in this scene.
            fx.frames(1);
        }
        return host::time::now() - start;
    }
    // Matches the whole name and visits only shown objects, so a hidden copy is not counted. For a
    // removed object the result is meaningful only once a frame has let the removal happen.
    int count_named(std::string_view name) const {
        int n = 0;
        fx.world.for_each_shown_object([&](host::Object& o) { n += o.name() == name ? 1 : 0; });
        return n;
    }

    // Null until load_city has run, then the director of the loaded scene.
    game::GameManager* gm = nullptr;
};

}  // namespace moxie::test
