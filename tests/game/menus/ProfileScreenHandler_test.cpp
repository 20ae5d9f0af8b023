/*
 * Drives the profile panel of the bundled MM menu through its widgets and reads the results back
 * from the stored preferences and the top bar. The fixture opens the panel through the menu
 * handler; BtnHomeClick closes it, and only then does an edited name reach PlayerName, while a
 * pressed flag is stored at once. The last test works on the whole menu instead: it sets the MMT
 * and CountrySelect keys first and then reloads the scene, because the country panel is looked for
 * in the frame after a load.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/menus/CountrySelectionScreenHandler.h"
#include "game/menus/MMHandler.h"
#include "game/menus/ProfileScreenHandler.h"

namespace {

using moxie::test::GameFixture;

class ProfilePanelTest : public GameFixture {
protected:
    void SetUp() override {
        use_bundled_data();
        load_scene("MM");
        fx.frames(1);
        menu().BtnOnPlayerProfileIconClick();
    }
    game::MMHandler& menu() { return *host::find_object_of_type<game::MMHandler>(); }
    host::InputField& name_field() { return *get<host::InputField>("/Canvas/Profile/Name"); }
    std::string counter() { return text("/Canvas/Profile/NameLength"); }
};

TEST_F(ProfilePanelTest, CounterFollowsTheNameAndTheNameIsSavedOnClose) {
    const std::string first = prefs().get_string("PlayerName");
    EXPECT_EQ(name_field().text(), first);  // the field starts from the stored name

    // size() counts bytes while the panel counts code points, so this match needs a stored name
    // made of single-byte letters.
    EXPECT_EQ(counter(), std::to_string(first.size()) + "/20");
    name_field().set_text("");
    EXPECT_EQ(counter(), std::to_string(first.size()) + "/20");  // clearing leaves the last count shown
    name_field().set_text("A");
    EXPECT_EQ(counter(), "1/20");
    // The count that stays is the last non-empty one: 1 now, no longer the length of the first
    // name.
    name_field().set_text("");
    EXPECT_EQ(counter(), "1/20");
    // The limit counts code points: 25 two-byte letters keep 20.
    std::string long_name;
    for (int i = 0; i < 25; ++i) long_name += "\xC3\xA9";
    // type() accepts the input and cuts it. Of 50 bytes 40 remain, which is 20 letters; a limit
    // counted in bytes would have kept 10.
    ASSERT_TRUE(name_field().type(long_name));
    EXPECT_EQ(counter(), "20/20");
    EXPECT_EQ(host::utf8_length(name_field().text()), 20u);
    EXPECT_EQ(prefs().get_string("PlayerName"), first);  // not before the panel closes

    menu().BtnHomeClick();
    EXPECT_EQ(prefs().get_string("PlayerName"), name_field().text());
    EXPECT_EQ(text("/Canvas/TopBar/Name"), name_field().text());
}

TEST_F(ProfilePanelTest, ClosingUntouchedOrEmptiedKeepsTheName) {
    const std::string first = prefs().get_string("PlayerName");
    menu().BtnHomeClick();
    EXPECT_EQ(prefs().get_string("PlayerName"), first);
    menu().BtnOnPlayerProfileIconClick();
    // An empty field at closing is not written, so the stored name cannot become blank this way.
    name_field().set_text("");
    menu().BtnHomeClick();
    EXPECT_EQ(prefs().get_string("PlayerName"), first);
}

TEST_F(ProfilePanelTest, FlagChooserStoresTheFlagAndShowsItOnTheMenu) {
    ASSERT_TRUE(get<host::Button>("/Canvas/Profile/Flags/Flag3")->press());
    EXPECT_EQ(prefs().get_int("SelectedFlagID"), 3);
    EXPECT_EQ(get<host::Image>("/Canvas/TopBar/Flag")->picture->name, "flag_3");
    EXPECT_EQ(get<host::Image>("/Canvas/Profile/Flag")->picture->name, "flag_3");

    auto& panel = *get<game::ProfileScreenHandler>("/Canvas/Profile");
    // The handler is called directly with an id from each side of the range; both must leave the
    // stored 3 alone.
    for (int bad : {20, -1}) {
        panel.BtnOnFlagClick(bad);
        EXPECT_EQ(prefs().get_int("SelectedFlagID"), 3) << bad;
    }
    EXPECT_TRUE(fx.logged("[game] ProfileScreenHandler: no flag 20"));
}

TEST_F(ProfilePanelTest, CountryPanelRunsOnceThroughTheLoadingPanelIntoTheProfileGuide) {
    menu().BtnHomeClick();
    // The rule, both keys: due only while neither the guide nor the panel has been answered.
    const std::vector<std::tuple<int, int, bool>> due = {
        {0, 0, true}, {1, 0, false}, {0, 1, false}, {1, 1, false}};
    for (const auto& [mmt, country, want] : due) {
        prefs().set_int("MMT", mmt);
        prefs().set_int("CountrySelect", country);
        EXPECT_EQ(game::CountrySelectionScreenHandler::IsDue(), want) << mmt << country;
    }
    // The loop ended on 1 and 1, so both keys go back to 0 before the reload or the panel would
    // not be due.
    prefs().set_int("MMT", 0);
    prefs().set_int("CountrySelect", 0);
    load_scene("MM");
    fx.frames(1);
    ASSERT_TRUE(shown("/Canvas/Country"));
    ASSERT_TRUE(get<host::Button>("/Canvas/Country/Country7")->press());
    EXPECT_FALSE(shown("/Canvas/Country"));
    EXPECT_TRUE(find("/Canvas/CountryLoading")->shown_self());
    EXPECT_EQ(prefs().get_int("CountrySelect"), 1);
    EXPECT_EQ(prefs().get_int("SelectedFlagID"), 11);  // the country's flag is not stored
    EXPECT_TRUE(shown("/Canvas/Profile"));
    EXPECT_TRUE(shown("/Canvas/Profile/Arrow"));

    // Answered but the guide never ran: the panel still does not come back.
    prefs().set_int("MMT", 0);
    // CountrySelect is still 1 from the press above, so this load meets the pair 0 and 1, the
    // third row of the table.
    load_scene("MM");
    fx.frames(1);
    EXPECT_FALSE(shown("/Canvas/Country"));
}

}  // namespace
