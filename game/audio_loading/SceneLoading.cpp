/*
 * Shows a loader object, waits, loads a scene with its activation held back, and then releases it.
 * Load_Scene guards and starts a request, LoadSequence carries it through, and on_frame copies the
 * progress of the shared op_ to the text and the bar. Enabling the object publishes the instance
 * and, for a splash loader, starts the load without a caller.
 */
#include "game/audio_loading/SceneLoading.h"

#include "game/common/refuse.h"
#include "host/log.h"

namespace game {

host::ClassSlot<SceneLoading> SceneLoading::instance;

HOST_REGISTER(SceneLoading) {
    r.slot<&SceneLoading::instance>("instance");
    r.field<&SceneLoading::m_Text>("m_Text");
    r.field<&SceneLoading::LoadingFiller>("LoadingFiller");
    r.field<&SceneLoading::sceneName>("sceneName");
    r.field<&SceneLoading::splashScreenLoading>("splashScreenLoading");
    r.op<&SceneLoading::Load_Scene>("Load_Scene");
}

void SceneLoading::on_enable() {
    instance = this;
    if (splashScreenLoading && !showing_) Load_Scene(sceneName);
    host::time::set_scale(1.0f);
}

void SceneLoading::Load_Scene(std::string name) {
    if (loading() || showing_) {
        refuse("SceneLoading: already loading, ignored ", name);
        return;
    }
    host::time::set_scale(1.0f);
    showing_ = true;
    // Showing the object can run on_enable before this call returns, and no sequence is running
    // yet, so showing_ is what stops a splash loader from starting a second load there.
    object().set_shown(true);
    showing_ = false;
    if (!object().shown()) return;
    load_ = start_sequence(LoadSequence(std::move(name)));
}

host::Sequence SceneLoading::LoadSequence(std::string name) {
    co_await host::wait(5.0);
    co_await host::next_frame();
    op_ = host::load_scene_async(name);
    op_->allow_activation = false;
    host::log(host::cat("SceneName: ", name));
    host::log(host::cat("Pro :", op_->progress()));
    if (op_->failed()) {
        // The engine refused the name: give the scene back rather than wait at 0% for ever.
        refuse("SceneLoading: cannot load ", name);
        op_.reset();
        object().set_shown(false);
        co_return;
    }
    while (op_ && op_->progress() < 0.9f) co_await host::next_frame();
    co_await host::wait(1.0);
    if (op_) op_->allow_activation = true;
}

void SceneLoading::on_frame() {
    if (!op_ || op_->done()) return;
    const float p = op_->progress();
    // Progress is shown as it comes, not rescaled, so a load waiting at 0.9 reads 90%.
    if (host::Text* t = m_Text.get()) t->text = host::cat(host::round_half_away(p * 100.0), "%");
    if (host::Image* bar = LoadingFiller.get()) bar->set_fill_amount(p);
}

}  // namespace game
