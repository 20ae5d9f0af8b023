/*
 * Drives the shared bar with its own fill and flags, and requests the named scene in the frame the
 * bar first becomes full.
 */
#include "game/audio_loading/FakeLoadingScene.h"

#include "game/audio_loading/FakeBar.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(FakeLoadingScene) {
    r.field<&FakeLoadingScene::filBar>("filBar");
    r.field<&FakeLoadingScene::sceneName>("sceneName");
    r.state<&FakeLoadingScene::oneTime>("oneTime").copied();
    r.state<&FakeLoadingScene::medium>("medium").copied();
}

void FakeLoadingScene::on_enable() {
    FakeBar::begin(fill_, filBar);
}

void FakeLoadingScene::on_frame() {
    // oneTime stays set afterwards, so later frames do not request the scene again.
    if (FakeBar::advance(fill_, filBar, medium, oneTime)) {
        host::load_scene(sceneName);
    }
}

}  // namespace game
