#include "game/city/RewardOfferPanel.h"

#include "game/city/GameManager.h"
#include "game/common/refuse.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/ui.h"

namespace game {

HOST_REGISTER(RewardOfferPanel) {
    r.state<&RewardOfferPanel::offer>("offer");
    r.state<&RewardOfferPanel::pausedGame>("pausedGame");
    r.op<&RewardOfferPanel::Close>("Close");
}

RewardOfferPanel* RewardOfferPanel::Current() {
    GameManager* gm = host::shared(GameManager::instance);
    host::Object* panel = gm ? gm->rewardPannel.get() : nullptr;
    if (!panel) return nullptr;
    if (auto* p = panel->get_component<RewardOfferPanel>()) return p;
    return panel->add_component<RewardOfferPanel>();
}

bool RewardOfferPanel::Take(std::string_view name, std::string_view message, OwnedCallback watch,
                            bool pause) {
    GameManager* gm = host::shared(GameManager::instance);
    RewardOfferPanel* p = Current();
    if (!gm || !p) {
        refuse("RewardOfferPanel: no director with a reward panel for the offer ", name);
        return false;
    }
    // The offer that held the panel can no longer end its pause: its handler is unwired below.
    p->end_pause();
    if (host::Text* t = gm->RewardAndGrenade.get()) t->text = std::string(message);
    gm->rewardPannel->set_shown(true);
    if (host::Button* b = gm->watchRewardBtn.get()) {
        b->remove_all_listeners();
        b->add_listener(watch.owner(), [watch] { watch(); });
    }
    p->offer = std::string(name);
    // A panel under a hidden screen cannot be answered: the clock is not stopped for it.
    if (pause && gm->rewardPannel->shown()) {
        host::World::current().set_time_scale(0.0f);
        p->pausedGame = true;
    }
    return true;
}

void RewardOfferPanel::Resume() {
    if (RewardOfferPanel* p = Current()) p->pausedGame = false;
    host::World::current().set_time_scale(1.0f);
}

void RewardOfferPanel::Hide() {
    if (GameManager* gm = host::shared(GameManager::instance)) {
        if (host::Object* panel = gm->rewardPannel.get()) panel->set_shown(false);
    }
}

void RewardOfferPanel::Close() {
    object().set_shown(false);
}

void RewardOfferPanel::on_disable() {
    end_pause();
    offer.clear();
}

// Only a clock this panel stopped is started again: a time scale someone changed since is theirs.
void RewardOfferPanel::end_pause() {
    if (!pausedGame) return;
    pausedGame = false;
    if (host::World::current().time_scale() == 0.0f) host::World::current().set_time_scale(1.0f);
}

}  // namespace game
