/*
 * Drives a panel that pages through guns, shows their strengths and prices, sells the locked ones
 * and stores the chosen one. gunIndex_ is the shared position: NextGun, PrevGun and SelectGuns
 * move it, while BuyGun and SelectGun act on wherever it stands. Locks are derived from a single
 * stored number, the highest owned index, so CheckGunLockedStatus must run before the islock flags
 * can be relied on; on_first_frame sees to that.
 */
#include "game/career/GunsSelection.h"

#include <algorithm>

#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Preferences.h"
#include "packages/tween/TweenFill.h"

namespace game {

HOST_RECORD(GunLockCheck) {
    r.field<&GunLockCheck::gunName>("gunName");
    r.field<&GunLockCheck::guns>("guns");
    r.field<&GunLockCheck::Coinprices>("Coinprices").range(0, 1e9);
    r.field<&GunLockCheck::Diamondsprice>("Diamondsprice").range(0, 1e9);
    // Worked out when the panel starts, from "GunsUnlocked".
    r.state<&GunLockCheck::islock>("islock");
    r.field<&GunLockCheck::bulletDamage>("bulletDamage").range(0, 1);
    r.field<&GunLockCheck::fireRate>("fireRate").range(0, 1);
    r.field<&GunLockCheck::ammo>("ammo").range(0, 1);
    r.field<&GunLockCheck::zoom>("zoom").range(0, 1);
}

HOST_REGISTER(GunsSelection) {
    r.field<&GunsSelection::GunsLockChecks>("GunsLockChecks");
    r.field<&GunsSelection::coinsPriceText>("coinsPriceText");
    r.field<&GunsSelection::diamondPriceText>("diamondPriceText");
    r.state<&GunsSelection::gunIndex_>("gunIndex");
    r.field<&GunsSelection::buyBtn>("buyBtn");
    r.field<&GunsSelection::NextBtn>("NextBtn");
    r.field<&GunsSelection::congratulationPopUp>("congratulationPopUp");
    r.field<&GunsSelection::insuffBlnc>("insuffBlnc");
    r.field<&GunsSelection::damage>("damage");
    r.field<&GunsSelection::zoom>("zoom");
    r.field<&GunsSelection::fireRate>("fireRate");
    r.field<&GunsSelection::ammo>("ammo");
    r.field<&GunsSelection::selectedGun>("selectedGun");
    r.op<&GunsSelection::NextGun>("NextGun");
    r.op<&GunsSelection::PrevGun>("PrevGun");
    r.op<&GunsSelection::SelectGuns>("SelectGuns");
    r.op<&GunsSelection::BuyGun>("BuyGun");
    r.op<&GunsSelection::SelectGun>("SelectGun");
    r.op<&GunsSelection::CheckGunStrength>("CheckGunStrength");
    r.op<&GunsSelection::CheckGunLockedStatus>("CheckGunLockedStatus");
}

namespace {

// Animates a bar to a value over half a second through the bar's fill tween; a bar without one is set.
void fill_to(const host::Ref<host::Image>& bar, float value) {
    host::Image* im = bar.get();
    if (!im) return;
    auto* t = im->object().get_component<pkg::tween::TweenFill>();
    // A tween tied to a different image would move that one instead, so the bar is then set at
    // once. A tween that names no image is accepted.
    if (!t || (t->image && t->image.get() != im)) {
        im->set_fill_amount(value);
        return;
    }
    // Starting from the current fill keeps quick paging smooth: a bar caught at 0.3 on its way to
    // 0.8 heads for the next value from 0.3.
    t->from = im->fill_amount();
    t->to = value;
    t->duration = 0.5f;
    t->restart();
}

}  // namespace

void GunsSelection::on_first_frame() {
    ShowGun(gunIndex_);
    CheckGunStrength(gunIndex_);
    CheckGunLockedStatus();
}

void GunsSelection::CheckGunLockedStatus() {
    const long long unlocked = Preferences::Instance().GunUnlocked();
    // A stored 2 opens guns 0, 1 and 2 and locks gun 3 onwards; a stored 0 still leaves the first
    // gun open. The index is cast to a signed type so that a negative count locks every gun
    // instead of comparing as a huge unsigned number.
    for (std::size_t i = 0; i < GunsLockChecks.size(); ++i)
        GunsLockChecks[i].islock = unlocked < static_cast<long long>(i);
}

void GunsSelection::ShowGun(int i) {
    // Visits the whole list, so the previous model is hidden in the same pass; an index that
    // matches no gun hides them all.
    for (std::size_t k = 0; k < GunsLockChecks.size(); ++k)
        set_shown(GunsLockChecks[k].guns, static_cast<int>(k) == i);
}

void GunsSelection::Buttons(bool locked) {
    // The two buttons exclude each other: a locked gun can be bought, an owned one lets the player
    // go on.
    set_shown(buyBtn, locked);
    set_shown(NextBtn, !locked);
}

void GunsSelection::CheckGunStrength(int i) {
    const GunLockCheck* g = at(GunsLockChecks, i, "GunsSelection: no gun");
    // An index outside the list leaves the bars as they were.
    if (!g) return;
    fill_to(ammo, g->ammo);
    fill_to(fireRate, g->fireRate);
    fill_to(zoom, g->zoom);
    fill_to(damage, g->bulletDamage);
}

void GunsSelection::NextGun() {
    if (GunsLockChecks.empty()) {
        refuse("GunsSelection: no guns to page through");
        return;
    }
    const int n = static_cast<int>(GunsLockChecks.size());
    // Wraps at the end: with 4 guns, 2 goes to 3 and 3 goes to 0. An index that is negative or
    // past the end also restarts at 0.
    gunIndex_ = gunIndex_ >= n - 1 || gunIndex_ < 0 ? 0 : gunIndex_ + 1;
    ShowGun(gunIndex_);
    // Indexing directly is fine here because the line above has just put gunIndex_ inside the
    // non-empty list.
    Buttons(GunsLockChecks[static_cast<std::size_t>(gunIndex_)].islock);
    CheckGunStrength(gunIndex_);
}

void GunsSelection::PrevGun() {
    if (GunsLockChecks.empty()) {
        refuse("GunsSelection: no guns to page through");
        return;
    }
    const int n = static_cast<int>(GunsLockChecks.size());
    // Wraps the other way: with 4 guns, 0 goes to 3 and 3 goes to 2. An index past the end lands
    // on the last gun.
    gunIndex_ = gunIndex_ <= 0 || gunIndex_ >= n ? n - 1 : gunIndex_ - 1;
    ShowGun(gunIndex_);
    Buttons(GunsLockChecks[static_cast<std::size_t>(gunIndex_)].islock);
    CheckGunStrength(gunIndex_);
}

void GunsSelection::SelectGuns(int a) {
    const GunLockCheck* g = at(GunsLockChecks, a, "GunsSelection: no gun");
    if (!g) return;
    // Set only after the range check, so a bad index leaves the panel on its current gun.
    gunIndex_ = a;
    ShowGun(a);
    // An owned gun leaves the old price texts in place, as its buy button is hidden below.
    if (g->islock) {
        if (host::Text* t = coinsPriceText.get()) t->text = host::cat(g->Coinprices);
        if (host::Text* t = diamondPriceText.get()) t->text = host::cat(g->Diamondsprice);
    }
    Buttons(g->islock);
    show_only(selectedGun, a);
    CheckGunStrength(a);
}

void GunsSelection::BuyGun() {
    GunLockCheck* g = at(GunsLockChecks, gunIndex_, "GunsSelection: no gun");
    if (!g) return;
    Preferences& p = Preferences::Instance();
    // A gun costs both currencies, not one or the other: at 500 coins and 20 diamonds, a player
    // with 800 and 10 is turned down. A gun already owned takes this branch too, so it is not
    // charged twice.
    if (!g->islock || p.Score() < g->Coinprices || p.Diamond() < g->Diamondsprice) {
        set_shown(insuffBlnc, true);
        return;
    }
    set_shown(buyBtn, false);
    set_shown(congratulationPopUp, true);
    // Paid-for guns stay owned: the unlock count only rises, and the bought gun becomes the choice.
    p.GunUnlocked(std::max(p.GunUnlocked(), gunIndex_));
    p.Guns(gunIndex_);
    // Changed by hand because CheckGunLockedStatus is not run again here; without it, the gun just
    // bought would still count as locked in SelectGun.
    g->islock = false;
    // The test at the top has shown that both balances cover the prices, so neither subtraction
    // goes below zero.
    p.Score(p.Score() - g->Coinprices);
    p.Diamond(p.Diamond() - g->Diamondsprice);
    set_shown(NextBtn, true);
}

void GunsSelection::SelectGun() {
    const GunLockCheck* g = at(GunsLockChecks, gunIndex_, "GunsSelection: no gun");
    if (!g) return;
    // Paging moves freely over locked guns, so being shown does not mean being owned; the lock is
    // tested before the choice is stored.
    if (g->islock) {
        refuse("GunsSelection: gun ", gunIndex_, " is locked, not chosen");
        return;
    }
    Preferences::Instance().Guns(gunIndex_);
}

}  // namespace game
