/*
 * Runs the city's ATM hack and its car stop on the loaded city scene and judges them by UI text,
 * bar fill, score, log lines and rigidbody drag. A hack begins with StealATM, fills the bar over
 * about seven seconds, then pays and brings police. The tests advance the clock themselves, so the
 * waits are tied to the delays being checked. LevelModes::instance is state shared by the spots,
 * and two tests set it on purpose.
 */
#include "game/city/LevelsDesign.h"

#include <gtest/gtest.h>

#include "CityFixture.h"
#include "game/city/LevelModes.h"
#include "game/profile/Preferences.h"
#include "host/physics.h"
#include "host/ui.h"

namespace moxie::test {
namespace {

using game::LevelsDesign;

class CityMissions : public CityTest {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can use ld without
    // checking it.
    void SetUp() override {
        load_city();
        fx.frames(1);
        ld = get<LevelsDesign>("/Missions");
        ASSERT_NE(ld, nullptr);
    }
    float fill() const { return get<host::Image>("/ATMUI/Filler/Bar")->fill_amount(); }
    int score() const { return game::Preferences::Instance().Score(); }
    int cops() const {
        std::vector<host::Object*> out;
        fx.world.find_all_with_tag("Police", out);
        return static_cast<int>(out.size());
    }

    LevelsDesign* ld = nullptr;
};

TEST_F(CityMissions, HackBarGrowsWhileAtMost099AndEndsAtExactlyOne) {
    ld->StealATM();
    EXPECT_TRUE(shown("/ATMUI/Filler"));
    float last = fill();
    float most_before_end = 0.0f;
    // 101 steps of 0.07 s; the bar is read after every frame until the counter shows 100 %.
    while (text("/ATMUI/Filler/Percent") != "100%") {
        fx.frames(1);
        const float f = fill();
        ASSERT_LE(f, 1.0f);
        ASSERT_GE(f, last);
        // Compares with the previous reading, so one step may cross 0.99, but after that the bar
        // must stand still until the end.
        if (last > 0.99f) {
            EXPECT_EQ(f, last) << "grew past 0.99";
        }
        last = f;
        most_before_end = std::max(most_before_end, f);
    }
    // The reading taken in the frame that first shows 100% is included, so the bar is still short
    // of 1 then and gets there within the next 0.08 s.
    EXPECT_GT(most_before_end, 0.99f);
    EXPECT_LT(most_before_end, 1.0f);
    // The hack begins at 0.01 s and 100 waits of 0.07 s make 7 s, so the clock should read about
    // 7.01.
    EXPECT_NEAR(host::time::now(), 0.01 + 100 * 0.07, 0.02);
    fx.seconds(0.08);
    EXPECT_EQ(fill(), 1.0f);
    EXPECT_EQ(score(), 0);
    fx.seconds(0.5);
    EXPECT_EQ(score(), 1000);
    EXPECT_TRUE(shown("/ATMUI/Amount"));
    EXPECT_EQ(text("/ATMUI/Amount"), "MISSION COMPLETE \n YOU GOT: $1000");
}

TEST_F(CityMissions, StealDuringAHackIsIgnoredAndPaysOnce) {
    ld->StealATM();
    fx.seconds(1);
    // One second in, the first hack is still running; a second one accepted here would pay 2000
    // and log another cut scene.
    ld->StealATM();
    EXPECT_TRUE(ld->hacking());
    fx.seconds(40);
    EXPECT_EQ(score(), 1000);
    EXPECT_FALSE(ld->hacking());
    EXPECT_EQ(fx.log_count("CutScenePolice"), 1u);
    EXPECT_EQ(cops(), 2);
    EXPECT_TRUE(shown("/ATMUI/Alert"));
    EXPECT_EQ(text("/ATMUI/Alert"), "Police!");
}

TEST_F(CityMissions, SecondHackPlaysNoPoliceCutSceneButSendsMorePolice) {
    ld->StealATM();
    fx.seconds(40);
    // The bar is emptied by hand before the second hack. Police add up at two per hack, while the
    // cut scene stays at one.
    get<host::Image>("/ATMUI/Filler/Bar")->set_fill_amount(0);
    ld->StealATM();
    fx.seconds(40);
    EXPECT_EQ(score(), 2000);
    EXPECT_EQ(fx.log_count("CutScenePolice"), 1u);
    EXPECT_EQ(fx.log_count("ImageFadding"), 2u);
    EXPECT_EQ(cops(), 4);
}

TEST_F(CityMissions, CarStopBrakesAndReleasesWhateverTheSlotHolds) {
    // The slot holds the ATM spot (the last to start); the car stop still releases its own brake.
    ASSERT_EQ(game::LevelModes::instance.get(), get<game::LevelModes>("/StopSpot"));
    // Puts the other spot in the shared slot, so a release that went through the slot would miss
    // the spot that braked the car.
    game::LevelModes::instance = get<game::LevelModes>("/AtmSpot");
    auto* body = get<host::Rigidbody>("/Car");
    get<game::LevelModes>("/StopSpot")->on_trigger_enter(*get<host::BoxCollider>("/Car"));
    EXPECT_FLOAT_EQ(body->drag, 1500.0f);
    EXPECT_TRUE(fx.logged("Couroutine Call here  levelMode:  "));
    // The brake lasts five seconds: drag is still 1500 at 4.9 s and down to 0.01 at 5.1 s.
    fx.seconds(4.9);
    EXPECT_FLOAT_EQ(body->drag, 1500.0f);
    fx.seconds(0.2);
    EXPECT_FLOAT_EQ(body->drag, 0.01f);
}

TEST_F(CityMissions, OneCarStopPerCarWhileItsBrakeHolds) {
    auto* spot = get<game::LevelModes>("/StopSpot");
    auto* box = get<host::BoxCollider>("/Car");
    spot->on_trigger_enter(*box);
    spot->on_trigger_enter(*box);
    EXPECT_EQ(fx.log_count("Script Call here"), 1u);
}

TEST_F(CityMissions, AtmPromptShowsForThePlayerUntilTheHackStarts) {
    auto* atm = get<game::LevelModes>("/AtmSpot");
    auto* player = get<host::CapsuleCollider>("/Player");
    atm->on_trigger_enter(*player);
    EXPECT_TRUE(shown("/ATMUI/Instruction"));
    atm->on_trigger_exit(*player);
    EXPECT_FALSE(shown("/ATMUI/Instruction"));
    game::LevelModes::instance = atm;
    ld->StealATM();
    atm->on_trigger_enter(*player);
    EXPECT_FALSE(shown("/ATMUI/Instruction"));
}

}  // namespace
}  // namespace moxie::test
