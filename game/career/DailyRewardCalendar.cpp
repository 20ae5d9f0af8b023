/*
 * Decides whether a prize is due, pays it into the player's score once per day number and offers a
 * second payment for a rewarded video. Two stored numbers carry the state: the last day claimed,
 * and a streak that picks the prize. Claim arms the double, DoubleReward asks the ad handler for a
 * video, and the video's callback runs DoubleEarned, which pays and disarms. Claim and
 * DoubleEarned end in Refresh so that the buttons match the new state.
 */
#include "game/career/DailyRewardCalendar.h"

#include "game/ads/Handler.h"
#include "game/career/career_common.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/Keys.h"
#include "game/profile/Preferences.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/checked.h"
#include "host/log.h"

namespace game {

host::ClassValue<int> DailyRewardCalendar::today{1};

HOST_RECORD(DailyPrize) {
    r.field<&DailyPrize::amount>("amount").range(0, 1e9);
    r.field<&DailyPrize::unitName>("unitName");
    r.field<&DailyPrize::picture>("picture");
}

HOST_REGISTER(DailyRewardCalendar) {
    using D = DailyRewardCalendar;
    r.value<&D::today>("today");
    r.field<&D::prizes>("prizes");
    r.field<&D::prizeImage>("prizeImage");
    r.field<&D::prizeText>("prizeText");
    r.field<&D::claimButton>("claimButton");
    r.field<&D::doubleButton>("doubleButton");
    r.state<&D::claimedAmount_>("claimedAmount");
    r.state<&D::claimedUnit_>("claimedUnit");
    r.state<&D::doubleAvailable_>("doubleAvailable");
    r.state<&D::dueDay_>("dueDay");
    r.op<&D::Claim>("Claim");
    r.op<&D::DoubleReward>("DoubleReward");
    r.op<&D::DoubleEarned>("DoubleEarned");
}

bool DailyRewardCalendar::due() const {
    // With a last claimed day of 3, day 3 is not due and day 4 is. Day 9 is due as well: skipped
    // days neither add prizes nor reset the streak.
    return !prizes.empty() && host::prefs().get_int(key::DailyRewardLastDay) < today.get();
}

void DailyRewardCalendar::on_enable() {
    Refresh();
}

void DailyRewardCalendar::Refresh() {
    const int streak = host::prefs().get_int(key::DailyRewardStreak);
    // The streak wraps round the list: a streak of 9 over 7 prizes gives index 2. An empty list
    // would divide by zero and a negative streak would give a negative index, so both give 0.
    dueDay_ = prizes.empty() || streak < 0 ? 0 : streak % static_cast<int>(prizes.size());
    set_shown(claimButton, due());
    set_shown(doubleButton, doubleAvailable_);
}

void DailyRewardCalendar::Claim() {
    if (!due()) {
        refuse("DailyRewardCalendar: no prize due today");
        return;
    }
    Refresh();  // the list may have changed since the panel showed
    host::Prefs& store = host::prefs();
    const int streak = store.get_int(key::DailyRewardStreak);
    const DailyPrize* due_prize = host::at(prizes, dueDay_);
    if (!due_prize) return;
    const DailyPrize prize = *due_prize;
    host::log("ClaimHere");
    // An amount below 1 pays no cash: the prize is announced by its unitName and cannot be
    // doubled.
    if (prize.amount >= 1) {
        Preferences& p = Preferences::Instance();
        // The sum saturates, so a very large score stops at the limit instead of overflowing.
        p.Score(add_saturating(p.Score(), prize.amount));
        if (host::Image* im = prizeImage.get()) {
            im->picture = prize.picture;
            im->object().set_shown(true);
        }
    } else if (host::Text* t = prizeText.get()) {
        t->text = fill_placeholders("You got {0}!", {prize.unitName});
    }
    claimedAmount_ = prize.amount;
    claimedUnit_ = prize.unitName;
    doubleAvailable_ = prize.amount >= 1;
    // Storing today's number makes due() false, so the Refresh below hides the claim button and a
    // second Claim is refused.
    store.set_int(key::DailyRewardLastDay, today.get());
    // A negative streak was paid as index 0, so it moves on to 1, just as a streak of 0 does.
    store.set_int(key::DailyRewardStreak, streak < 0 ? 1 : add_saturating(streak, 1));
    Refresh();
}

void DailyRewardCalendar::DoubleReward() {
    if (!doubleAvailable_) {
        refuse("DailyRewardCalendar: nothing to double");
        return;
    }
    Handler* h = host::find_object_of_type<Handler>();
    if (!h) return;
    // The video ends later, when this panel may be gone; the Ref then yields null and nothing is
    // paid.
    h->ShowRewardedAdsBoth(Handler::RewardUserDelegate(this, [r = host::Ref<DailyRewardCalendar>(this)] {
        if (DailyRewardCalendar* d = r.get()) d->DoubleEarned();
    }));
}

void DailyRewardCalendar::DoubleEarned() {
    if (!doubleAvailable_) return;
    // Cleared before paying, so a repeated callback for the same claim adds nothing.
    doubleAvailable_ = false;
    Preferences& p = Preferences::Instance();
    p.Score(add_saturating(p.Score(), claimedAmount_));
    // The text names both payments together: a claim of 50 shows 100, though only 50 is added
    // here.
    const long long doubled = 2LL * claimedAmount_;
    if (host::Text* t = prizeText.get())
        t->text = fill_placeholders("You got {0} {1}!", {host::cat(doubled), claimedUnit_});
    Refresh();
}

}  // namespace game
