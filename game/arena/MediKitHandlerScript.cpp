/*
 * Keeps the med-kit count in the preferences and turns kits into health for the linked controller.
 * A change of the count is written first and then displayed by show_count, which reads it back
 * from the preferences, so the object holds no copy that could go stale. With an empty stock,
 * control runs from UseMediKit through the offer hook to WatchRewardedVideo, then to MedReward and
 * AddHealth. Both reward paths look the handler up through instance, which is set on the first
 * frame.
 */
#include "game/arena/MediKitHandlerScript.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/ads/Handler.h"
#include "game/ads/RewardTargets.h"
#include "game/common/coins.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/Shared.h"
#include "host/World.h"
#include "packages/shooter/HealthController.h"

namespace game {

host::ClassSlot<MediKitHandlerScript> MediKitHandlerScript::instance;

namespace {
// The older reward dispatcher's med-kit reward ("AdMedKit") goes to the live handler.
void add_med_kit() {
    if (MediKitHandlerScript* m = host::shared(MediKitHandlerScript::instance)) m->AddHealth();
}
// The comma expression makes the assignment part of initialising this constant, so the hook is
// installed during static initialisation without an explicit call.
[[maybe_unused]] const bool reward_installed = (RewardTargets::AddMedKit = &add_med_kit, true);
}  // namespace

HOST_REGISTER(MediKitHandlerScript) {
    r.slot<&MediKitHandlerScript::instance>("instance");
    r.field<&MediKitHandlerScript::mediKitText>("mediKitText");
    r.field<&MediKitHandlerScript::healthHandler>("healthHandler");
    r.state<&MediKitHandlerScript::maxHealth>("maxHealth");
    r.field<&MediKitHandlerScript::healthIsFull>("healthIsFull");
    r.op<&MediKitHandlerScript::UseMediKit>("UseMediKit");
    r.op<&MediKitHandlerScript::WatchRewardedVideo>("WatchRewardedVideo");
    r.op<&MediKitHandlerScript::MedReward>("MedReward");
    r.op<&MediKitHandlerScript::AddHealth>("AddHealth");
}

void MediKitHandlerScript::show_count() const {
    if (mediKitText) mediKitText->text = host::str(host::prefs().get_int(key::MediKitCounter));
}

void MediKitHandlerScript::on_enable() {
    host::Prefs& p = host::prefs();
    // playOnce goes from 0 to 1 with the gift, so later enables skip it; show_count follows so
    // that the text includes the new kit.
    if (p.get_int(key::playOnce) == 0) {
        p.set_int(key::MediKitCounter, AddCoins(p.get_int(key::MediKitCounter), 1));
        p.set_int(key::playOnce, 1);
    }
    show_count();
    // The health at this moment becomes the full mark that UseMediKit compares with; without a
    // controller maxHealth keeps its earlier value.
    if (const pkg::shooter::HealthController* hc = healthHandler.get())
        maxHealth = static_cast<float>(hc->health());
}

void MediKitHandlerScript::on_first_frame() {
    instance = this;
}

void MediKitHandlerScript::UseMediKit() {
    pkg::shooter::HealthController* hc = healthHandler.get();
    if (!hc) {
        refuse("MediKitHandlerScript: no health controller to heal");
        return;
    }
    if (static_cast<float>(hc->health()) == maxHealth) {
        set_shown(healthIsFull, true);
        return;
    }
    host::Prefs& p = host::prefs();
    if (const int kits = p.get_int(key::MediKitCounter); kits > 0) {
        p.set_int(key::MediKitCounter, kits - 1);
        show_count();
        // Half of maxHealth, rounded down: 101 gives 50.5 and so heals 50. The clamp is there
        // because converting a double outside the int range is undefined behaviour.
        const double heal = std::floor(static_cast<double>(maxHealth) * 0.5);
        hc->add_health(static_cast<int>(std::clamp(heal, 0.0, double(std::numeric_limits<int>::max()))));
        return;
    }
    if (OfferKitForVideo)
        OfferKitForVideo("Watch the rewarded video to get more MedKit",
                         OwnedCallback(this, &MediKitHandlerScript::WatchRewardedVideo));
}

void MediKitHandlerScript::WatchRewardedVideo() {
    if (Handler* ads = host::find_object_of_type<Handler>())
        ads->ShowRewardedAdsBoth(Handler::RewardUserDelegate(this, &MediKitHandlerScript::MedReward));
}

void MediKitHandlerScript::MedReward() {
    if (MediKitHandlerScript* m = host::shared(instance)) m->AddHealth();
    if (RewardTargets::HideRewardPanel) RewardTargets::HideRewardPanel();
}

// Adds one kit to the stock, not health; the healing itself is done in UseMediKit.
void MediKitHandlerScript::AddHealth() {
    host::Prefs& p = host::prefs();
    p.set_int(key::MediKitCounter, AddCoins(p.get_int(key::MediKitCounter), 1));
    show_count();
}

}  // namespace game
