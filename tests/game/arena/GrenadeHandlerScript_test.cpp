/*
 * Checks the grenade button on the player's HUD together with its count, blocker, cooldown filler
 * and hint. A click lowers the count and starts a ten-second cooldown, after which the button
 * works again only if grenades remain. Hiding the HUD resets that state. The separate counter
 * label is driven by the player's grenade thrower instead of the button.
 */
#include "game/arena/GrenadeHandlerScript.h"

#include <gtest/gtest.h>

#include "LoadoutArenaFixture.h"
#include "packages/shooter/GrenadeThrower.h"

namespace {

using game::GrenadeHandlerScript;
using moxie::test::LoadoutArenaTest;

constexpr const char* kGrenade = "/Canvas/PlayerUI/Grenade";

class GrenadeTest : public LoadoutArenaTest {
protected:
    GrenadeHandlerScript& grenade() { return *get<GrenadeHandlerScript>(kGrenade); }
    std::string at(const char* part) const { return std::string(kGrenade) + part; }
    float filler() const { return get<host::Image>(at("/Filler"))->fill_amount(); }
    // Ready means that all three signs agree: the button takes clicks, the blocker is off and the
    // filler is full. Comparing with exactly 1 requires the cooldown to finish on the full value.
    bool ready() const {
        return interactable(at("/BtnGrenade")) && !find(at("/Blocker"))->shown_self() && filler() == 1.0f;
    }
};

TEST_F(GrenadeTest, ThreeClicksLeaveNoneAndABlockedButtonAndAFourthShowsNoMinusOne) {
    health().set_max_health(1000000);  // the enemies would end the match first
    ASSERT_TRUE(ready());
    for (int left : {2, 1}) {
        grenade().OnGrenadeClick();
        EXPECT_EQ(text(at("/Count")), std::to_string(left));
        EXPECT_FALSE(interactable(at("/BtnGrenade")));
        EXPECT_TRUE(shown(at("/Blocker")));
        EXPECT_EQ(filler(), 0.0f);
        fx.seconds(9.9);
        EXPECT_FALSE(ready());
        fx.seconds(0.2);
        EXPECT_TRUE(ready()) << left;
    }
    grenade().OnGrenadeClick();
    EXPECT_EQ(text(at("/Count")), "0");
    // Eleven seconds is longer than a cooldown, so the button is still blocked because no grenade
    // is left.
    fx.seconds(11);
    EXPECT_FALSE(interactable(at("/BtnGrenade")));
    EXPECT_TRUE(shown(at("/Blocker")));
    grenade().OnGrenadeClick();
    EXPECT_EQ(grenade().grenadeCounter, 0);
    EXPECT_EQ(text(at("/Count")), "0");
}

TEST_F(GrenadeTest, HidingTheHudMidCooldownLeavesTheButtonReadyWithThreeWhenItComesBack) {
    health().set_max_health(1000000);
    grenade().OnGrenadeClick();
    fx.seconds(3);
    find("/Canvas/PlayerUI")->set_shown(false);
    fx.seconds(1);
    find("/Canvas/PlayerUI")->set_shown(true);
    EXPECT_EQ(grenade().grenadeCounter, 3);
    EXPECT_EQ(text(at("/Count")), "3");
    EXPECT_TRUE(ready());
    // The first cooldown would have ended ten seconds after the click. This wait runs past that,
    // so a leftover timer would show itself by disturbing the button.
    fx.seconds(8);
    EXPECT_TRUE(ready());
}

TEST_F(GrenadeTest, TheCounterLabelShowsTheHintOnceAndTurnsRedAtZero) {
    auto* thrower = get<pkg::shooter::GrenadeThrower>("/Player");
    thrower->set_amount(2);
    EXPECT_EQ(text("/Canvas/PlayerUI/GrenadeCount"), "2/3");
    EXPECT_TRUE(shown("/Canvas/PlayerUI/GrenadeHint"));
    EXPECT_EQ(prefs().get_int("GTutorial"), 1);
    EXPECT_EQ(fx.log_count("UpdateGrenade"), 1u);
    // Going back to 3 and down again repeats the change that showed the hint, and the log count
    // must stay at 1.
    thrower->set_amount(3);
    thrower->set_amount(2);
    EXPECT_EQ(fx.log_count("UpdateGrenade"), 1u);
    thrower->set_amount(0);
    EXPECT_EQ(get<host::Text>("/Canvas/PlayerUI/GrenadeCount")->color, host::Color::red());
}

}  // namespace
