/*
 * Opens and closes the shop's tabs and pays out coins, diamonds and med kits by two routes.
 * Operations that take an index look the entry up in a list and pay at once, with med kits costing
 * coins. The video operations go through Video, which hands the ad handler a callback, and the
 * matching reward method without arguments pays a fixed amount when that callback runs. Balances
 * are read and written through Preferences or the host store, so the shop keeps no totals of its
 * own.
 */
#include "game/career/MainMenuShop.h"

#include "game/ads/Handler.h"
#include "game/career/career_common.h"
#include "game/common/checked.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/Preferences.h"
#include "host/Prefs.h"
#include "host/World.h"

namespace game {

HOST_RECORD(CoinsReward) {
    r.field<&CoinsReward::RewardName>("RewardName");
    r.field<&CoinsReward::amount>("amount").range(0, 1e9);
}

HOST_RECORD(DiamondReward) {
    r.field<&DiamondReward::RewardName>("RewardName");
    r.field<&DiamondReward::amount>("amount").range(0, 1e9);
}

HOST_RECORD(MedKit) {
    r.field<&MedKit::RewardName>("RewardName");
    r.field<&MedKit::medKitPrice>("medKitPrice").range(0, 1e9);
    r.field<&MedKit::medKitAmount>("medKitAmount").range(0, 1e9);
}

HOST_REGISTER(MainMenuShop) {
    using S = MainMenuShop;
    r.field<&S::mainShopPanel>("mainShopPanel");
    r.field<&S::adIsLoading>("adIsLoading");
    r.field<&S::shoppanels>("shoppanels");
    r.field<&S::selectionOutline>("selectionOutline");
    r.field<&S::SingleRewardPanel>("SingleRewardPanel");
    r.field<&S::DoubleRewardPanel>("DoubleRewardPanel");
    r.field<&S::coins>("coins");
    r.field<&S::diamond>("diamond");
    r.field<&S::_MedKits>("_MedKits");
    r.op<&S::SelectShop>("SelectShop");
    r.op<&S::OffShopScreen>("OffShopScreen");
    r.op<&S::HideShop>("HideShop");
    r.op<&S::MedKitPlus>("MedKitPlus");
    // CoinReward has two overloads, so the cast picks the one that takes an index; the other is
    // registered under the same name further down.
    r.op<static_cast<void (S::*)(int)>(&S::CoinReward)>("CoinReward");
    r.op<&S::DaimondReward>("DaimondReward");
    r.op<&S::MedKitRewardVideo>("MedKitRewardVideo");
    r.op<&S::RewardedVideo>("RewardedVideo");
    r.op<&S::DoubleRewardedVideo>("DoubleRewardedVideo");
    r.op<&S::RewardedVideoDiamond>("RewardedVideoDiamond");
    r.op<static_cast<void (S::*)()>(&S::CoinReward)>("CoinReward");
    r.op<&S::DoubleReward>("DoubleReward");
    r.op<&S::DiamondReward>("DiamondReward");
    r.op<&S::MedReward>("MedReward");
}

void MainMenuShop::SelectShop(int shop) {
    // The index is checked before anything changes, so a bad tab number leaves the panel and the
    // current tab as they are.
    if (!at(shoppanels, shop, "MainMenuShop: no shop tab")) return;
    if (host::Object* p = mainShopPanel.get(); p && !p->shown_self()) p->set_shown(true);
    career_click();
    show_only(shoppanels, shop);
    show_only(selectionOutline, shop);
}

void MainMenuShop::OffShopScreen() {
    career_click();
    // The string has to match the name HideShop is registered under, so rename both together.
    invoke("HideShop", 0.2);
}

void MainMenuShop::HideShop() {
    set_shown(mainShopPanel, false);
}

void MainMenuShop::MedKitPlus(int i) {
    const MedKit* m = at(_MedKits, i, "MainMenuShop: no med kit offer");
    if (!m) return;
    Preferences& p = Preferences::Instance();
    // Checking first keeps the balance from going below zero: with 1000 coins and a price of 300
    // the score becomes 700, while 200 coins buy nothing.
    if (p.Score() < m->medKitPrice) return;
    p.Score(p.Score() - m->medKitPrice);
    p.MedKit(add_saturating(p.MedKit(), m->medKitAmount));
}

void MainMenuShop::CoinReward(int i) {
    const ::game::CoinsReward* c = at(coins, i, "MainMenuShop: no coin reward");
    if (!c) return;
    Preferences& p = Preferences::Instance();
    p.Score(add_saturating(p.Score(), c->amount));
}

void MainMenuShop::DaimondReward(int i) {
    // Inside this class DiamondReward is a method, which hides the record of that name, so the
    // type needs its ::game:: prefix.
    const ::game::DiamondReward* d = at(diamond, i, "MainMenuShop: no diamond reward");
    if (!d) return;
    Preferences& p = Preferences::Instance();
    p.Diamond(add_saturating(p.Diamond(), d->amount));
}

void MainMenuShop::Video(void (MainMenuShop::*reward)()) {
    Handler* h = host::find_object_of_type<Handler>();
    if (!h) return;
    // The lambda holds a Ref and resolves it again when it runs, so nothing is paid if the shop no
    // longer resolves by then.
    h->ShowRewardedAdsBoth(Handler::RewardUserDelegate(this, [r = host::Ref<MainMenuShop>(this), reward] {
        if (MainMenuShop* s = r.get()) (s->*reward)();
    }));
}

void MainMenuShop::RewardedVideo() {
    Video(static_cast<void (MainMenuShop::*)()>(&MainMenuShop::CoinReward));
}

void MainMenuShop::DoubleRewardedVideo() {
    Video(&MainMenuShop::DoubleReward);
}

void MainMenuShop::RewardedVideoDiamond() {
    Video(&MainMenuShop::DiamondReward);
}

void MainMenuShop::MedKitRewardVideo() {
    Video(&MainMenuShop::MedReward);
}

// Pays 500 coins and swaps the single-video panel for the double one, whose video adds 1000, so
// taking both brings 1500.
void MainMenuShop::CoinReward() {
    Preferences& p = Preferences::Instance();
    p.Score(add_saturating(p.Score(), videoCoins));
    set_shown(SingleRewardPanel, false);
    set_shown(DoubleRewardPanel, true);
}

void MainMenuShop::DoubleReward() {
    Preferences& p = Preferences::Instance();
    p.Score(add_saturating(p.Score(), doubleVideoCoins));
    set_shown(DoubleRewardPanel, false);
}

void MainMenuShop::DiamondReward() {
    Preferences& p = Preferences::Instance();
    p.Diamond(add_saturating(p.Diamond(), videoDiamonds));
}

void MainMenuShop::MedReward() {
    host::Prefs& store = host::prefs();
    store.set_int(key::MediKitCounter, add_saturating(store.get_int(key::MediKitCounter), 1));
}

}  // namespace game
