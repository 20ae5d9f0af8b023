#include "game/audio_loading/FakeLoadingScene.h"

#include <algorithm>

#include "game/ads/Handler.h"
#include "host/World.h"

namespace game {

HOST_REGISTER(FakeLoadingScene) {
    r.field<&FakeLoadingScene::filBar>("filBar");
    r.field<&FakeLoadingScene::sceneName>("sceneName");
    r.field<&FakeLoadingScene::oneTime>("oneTime");
    r.field<&FakeLoadingScene::medium>("medium");
}

void FakeLoadingScene::on_enable() {
    fill_ = 0.0f;
    if (host::Image* bar = filBar.get()) bar->set_fill_amount(0.0f);
    if (Handler* ads = Handler::Find()) ads->ShowMediumBanner(AdPosition::BottomLeft);
}

void FakeLoadingScene::on_frame() {
    if (fill_ < 1.0f) fill_ = std::min(1.0f, fill_ + host::time::delta() * 0.2f);
    if (host::Image* bar = filBar.get()) bar->set_fill_amount(fill_);
    if (fill_ >= 0.85f && !medium) {
        medium = true;
        if (Handler* ads = Handler::Find()) ads->HideMediumBannerEvent();
    }
    if (fill_ >= 1.0f && !oneTime) {
        oneTime = true;
        host::load_scene(sceneName);
    }
}

}  // namespace game
