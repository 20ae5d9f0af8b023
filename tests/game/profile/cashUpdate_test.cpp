/*
 * Checks labels that mirror stored values. The cash label is refreshed by the purchase event but
 * takes its text from the Cash key, not from the number the event carries, and it listens only
 * while shown. The statistic labels and the coin and diamond bars are filled from the store when
 * their scene starts, so their keys are set before the load.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/profile/GamePlayDataManager.h"
#include "game/profile/cashUpdate.h"

namespace {

using moxie::test::GameFixture;

class ProfileLabelsTest : public GameFixture {};

TEST_F(ProfileLabelsTest, CashLabelShowsTheStoredCashWhateverTheEventCarries) {
    prefs().set_int("Cash", 5000);
    fx.load(R"({"name": "Stunt", "objects": [
      {"name": "Label", "components": [{"type": "Text", "text": "?"}, {"type": "cashUpdate", "CashText": "."}]},
      {"name": "Check", "shown": false, "components": [{"type": "cashcheck"}]},
      {"name": "Data", "components": [{"type": "GamePlayDataManager"}]}]})");
    // Loading alone leaves the label as written; it waits for the first event.
    EXPECT_EQ(text("/Label"), "?");
    fx.frames(1);  // the notifier raises on its first frame
    EXPECT_EQ(text("/Label"), "5000");
    prefs().set_int("Cash", 70);
    // The event carries 123456 while the store holds 70, so the result tells which of the two is
    // used.
    game::GamePlayDataManager::onPurchaseCar().raise(123456);
    EXPECT_EQ(text("/Label"), "70");

    find("/Label")->set_shown(false);
    prefs().set_int("Cash", 1);
    // Showing the check object raises the event, which the hidden label must miss.
    find("/Check")->set_shown(true);
    EXPECT_EQ(text("/Label"), "70");  // unsubscribed while hidden
    find("/Label")->set_shown(true);
    // Hiding it first lets the next showing raise the event once more, now with the label
    // listening again.
    find("/Check")->set_shown(false);
    find("/Check")->set_shown(true);
    EXPECT_EQ(text("/Label"), "1");
}

TEST_F(ProfileLabelsTest, StatisticAndBalanceLabels) {
    prefs().set_int("haveCoins", 1500);
    prefs().set_int("PlayerKills", 12);
    prefs().set_int("_score", 300);
    prefs().set_int("_diamond", 4);
    fx.load(R"({"name": "Arena", "objects": [
      {"name": "Coins", "components": [{"type": "Text"}]},
      {"name": "Kills", "components": [{"type": "Text"}]},
      {"name": "Heads", "components": [{"type": "Text"}]},
      {"name": "Stats", "components": [{"type": "TPS_InGameStatisticSetterScript", "haveCoinTM": "/Coins",
        "doKillTM": "/Kills", "doHeadshotsTM": "/Heads", "haveCoinPlayerPrefTag": "haveCoins",
        "doKillsPlayerPrefTag": "PlayerKills", "doHeadshotsPlayerPrefTag": "PlayerHeadshots"}]},
      {"name": "Cash", "components": [{"type": "Text"}]},
      {"name": "Gems", "components": [{"type": "Text"}]},
      {"name": "Bars", "components": [{"type": "CoinAndDiamondBars", "coinText": "/Cash", "diamondText": "/Gems"}]}]})");
    EXPECT_EQ(text("/Coins"), "1500");
    EXPECT_EQ(text("/Kills"), "12");
    // PlayerHeadshots was not stored, so its label reads 0.
    EXPECT_EQ(text("/Heads"), "0");
    // The statistic labels were ready right after the load; the bars are given one frame before
    // they are read.
    fx.frames(1);
    EXPECT_EQ(text("/Cash"), "300");
    EXPECT_EQ(text("/Gems"), "4");
}

}  // namespace
