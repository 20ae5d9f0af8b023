// The prize wheel stand-in: a weighted draw from the run's random numbers, the run's choice of the next
// piece, and the spin-end callback after the spin's real-time turn.
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"
#include "packages/wheel/PickerWheel.h"

namespace {

using pkg::wheel::PickerWheel;
using pkg::wheel::WheelPiece;

// The chances add up to 100, so "small" should come up in a quarter of the draws and "none" in
// none of them. The pieces are known by their place in this list, from 0 to 2.
constexpr const char* kWheel = R"({"name": "W", "objects": [
  {"name": "Wheel", "components": [{"type": "PickerWheel", "spinDuration": 1.0, "wheelPieces": [
    {"Label": "none", "Amount": 5, "Chance": 0},
    {"Label": "small", "Amount": 10, "Chance": 25},
    {"Label": "big", "Amount": 50, "Chance": 75}]}]}]})";

// Collects the index of each piece a spin ends on, in order, through the wheel's spin-end
// callback.
struct WheelTest : ::testing::Test {
    moxie::test::Fixture fx{42};
    PickerWheel* wheel = nullptr;
    std::vector<int> ends;
    void SetUp() override {
        fx.load(kWheel);
        wheel = fx.get<PickerWheel>("/Wheel");
        wheel->OnSpinEnd([this](const WheelPiece& p) { ends.push_back(p.Index); });
    }
    // Runs slightly past the 1 s turn so that the callback has come, then returns the latest
    // landing, or -1 if no spin has ended yet.
    int spin() {
        wheel->Spin();
        fx.seconds(1.05);
        return ends.empty() ? -1 : ends.back();
    }
};

TEST_F(WheelTest, DrawFollowsTheChancesAndNeverLandsOnAZeroChance) {
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 400; ++i) ++counts[spin()];
    EXPECT_EQ(counts[0], 0);
    // A quarter of 400 draws is 100; the band from 60 to 140 allows for chance.
    EXPECT_GT(counts[1], 60);  // about 100
    EXPECT_LT(counts[1], 140);
    EXPECT_EQ(counts[1] + counts[2], 400);
    EXPECT_EQ(wheel->spins(), 400);
}

TEST_F(WheelTest, ForcedPiecesComeFirstInOrderEvenAtZeroChance) {
    // force_next() is static, so the queue belongs to no single wheel and each spin takes its next
    // entry.
    PickerWheel::force_next(0);
    PickerWheel::force_next(1);
    EXPECT_EQ(spin(), 0);
    EXPECT_EQ(spin(), 1);
    PickerWheel::force_next(9);  // no such piece: drawn instead, with a warning
    // The ordinary draw takes over here, and that cannot give piece 0 with its chance of zero.
    EXPECT_NE(spin(), 0);
    EXPECT_TRUE(fx.logged("[wheel] /Wheel: no piece 9 to land on; drawing"));
}

TEST_F(WheelTest, TheCallbackComesAfterTheTurnAndASpinDuringATurnIsIgnored) {
    PickerWheel::force_next(2);
    wheel->Spin();
    wheel->Spin();
    EXPECT_TRUE(wheel->IsSpinning());
    fx.seconds(0.9);
    EXPECT_TRUE(ends.empty());
    fx.seconds(0.2);
    ASSERT_EQ(ends, std::vector<int>{2});
    // The second Spin() came during the turn, so it neither counts nor adds a landing.
    EXPECT_EQ(wheel->spins(), 1);
    EXPECT_FALSE(wheel->IsSpinning());
}

TEST_F(WheelTest, ASpinCutOffByHidingTurnsAgainWhenShown) {
    PickerWheel::force_next(1);
    wheel->Spin();
    fx.seconds(0.5);
    fx.find("/Wheel")->set_shown(false);
    fx.seconds(2.0);
    EXPECT_TRUE(ends.empty());
    fx.find("/Wheel")->set_shown(true);
    EXPECT_TRUE(wheel->IsSpinning());
    fx.seconds(1.05);
    // The spin still lands on the forced piece and counts as one, although hiding broke off its
    // first turn.
    EXPECT_EQ(ends, std::vector<int>{1});
    EXPECT_EQ(wheel->spins(), 1);
    // Hidden, it does not start at all.
    fx.find("/Wheel")->set_shown(false);
    wheel->Spin();
    EXPECT_FALSE(wheel->IsSpinning());
}

}  // namespace
