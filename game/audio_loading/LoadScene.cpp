/*
 * Starts an asynchronous load of the scene named in a class-wide value, which must be set before
 * the first frame, and mirrors its progress in a text and a slider. At 0.9 the continue button
 * replaces the loading text, and its operation releases the scene.
 */
#include "game/audio_loading/LoadScene.h"

#include <algorithm>

#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/log.h"

namespace game {

host::ClassValue<std::string> LoadScene::SceneName;

HOST_REGISTER(LoadScene) {
    r.value<&LoadScene::SceneName>("SceneName");
    r.field<&LoadScene::ProgressText>("ProgressText");
    r.field<&LoadScene::loadingslider>("loadingslider");
    r.field<&LoadScene::ContinueButton>("ContinueButton");
    r.field<&LoadScene::Loadingtext>("Loadingtext");
    r.op<&LoadScene::ContinueLoadScene>("ContinueLoadScene");
}

void LoadScene::on_first_frame() {
    const std::string& name = SceneName.get();
    if (name.empty() || host::World::current().build_index(name) < 0) {
        // Nothing to continue to: the continue button stays hidden and the scene stays.
        refuse("LoadScene: no scene to load \"", name, "\"");
        return;
    }
    op_ = host::load_scene_async(name);
    op_->allow_activation = false;
}

void LoadScene::on_frame() {
    if (!op_ || op_->failed()) return;
    // Rescaled so that 0.9, the point where the button appears, reads as full: a progress of 0.45
    // gives 0.5 and the text "50 %".
    const float p = std::clamp(op_->progress() / 0.9f, 0.0f, 1.0f);
    if (host::Text* t = ProgressText.get()) t->text = host::cat(static_cast<int>(p * 100.0f), " %");
    if (host::Slider* s = loadingslider.get()) s->set_value(p);
    if (op_->progress() >= 0.9f) {
        set_shown(Loadingtext, false);
        set_shown(ContinueButton, true);
    }
}

void LoadScene::ContinueLoadScene() {
    // op_ is empty when the name was refused, so the call then does nothing.
    if (op_) op_->allow_activation = true;
}

}  // namespace game
