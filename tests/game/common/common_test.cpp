/*
 * Checks the indexed lookups, the show/hide helpers and the random pick that other game code
 * builds on. Each test feeds a helper small lists with entries inside and outside its range and
 * compares the pointer or the shown flags that result. Tests that care about warnings, scene
 * objects or the random generator create a Fixture and read its log or world; the plain lookup
 * needs none.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "fixture.h"
#include "game/common/checked.h"
#include "game/common/pick.h"
#include "game/common/shown.h"
#include "host/checked.h"

namespace {

using moxie::test::Fixture;

// Third is 2, so an unscoped enum value used as an index must reach the same entry as
// std::size_t{2}.
enum Slot { First = 0, Third = 2 };

TEST(CheckedAccessor, FindsEntriesInsideTheListOnly) {
    const std::vector<int> list{10, 20, 30};
    EXPECT_EQ(*host::at(list, 0), 10);
    EXPECT_EQ(*host::at(list, std::size_t{2}), 30);
    EXPECT_EQ(*host::at(list, Third), 30);
    EXPECT_EQ(host::at(list, 3), nullptr);
    EXPECT_EQ(host::at(list, -1), nullptr);
    EXPECT_EQ(host::at(list, -1LL), nullptr);
    // The bound has to hold for each index type: 4000000000 does not fit a 32-bit int and would
    // turn negative if narrowed.
    EXPECT_EQ(host::at(list, 4000000000u), nullptr);
    EXPECT_EQ(host::at(std::vector<int>{}, 0), nullptr);
}

TEST(Refusal, IsAPrefixedWarningNamingTheListAndIndex) {
    Fixture fx;
    const std::vector<int> list{1, 2};
    // Comparing addresses shows that the result points into the caller's list and not at a copy.
    EXPECT_EQ(game::at(list, 1, "Probe: no entry"), &list[1]);
    EXPECT_TRUE(fx.log_lines().empty());
    EXPECT_EQ(game::at(list, 5, "Probe: no entry"), nullptr);
    EXPECT_EQ(game::at(list, -2, "Probe: no entry"), nullptr);
    const auto& log = host::the_log().entries();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "[game] Probe: no entry 5");
    EXPECT_EQ(log[1].text, "[game] Probe: no entry -2");
    EXPECT_EQ(log[0].level, host::LogLevel::warning);
}

TEST(ShowAndHide, ListsSkipGoneObjectsAndShowOnlyKeepsOne) {
    Fixture fx;
    fx.load(R"({"name": "S", "objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
    // The null at index 2 stands for a gone object; it keeps its slot, so B stays at index 1 and C
    // at index 3.
    std::vector<host::Ref<host::Object>> list{fx.find("/A"), fx.find("/B"), nullptr, fx.find("/C")};
    game::set_shown(list, false);
    EXPECT_FALSE(fx.find("/A")->shown_self());
    EXPECT_FALSE(fx.find("/C")->shown_self());
    game::show_only(list, 1);
    EXPECT_FALSE(fx.find("/A")->shown_self());
    EXPECT_TRUE(fx.find("/B")->shown_self());
    EXPECT_FALSE(fx.find("/C")->shown_self());
    game::show_only(list, 9);  // nothing shown for an index past the list
    EXPECT_FALSE(fx.find("/B")->shown_self());
    EXPECT_EQ(game::object_at(list, 2), nullptr);
    EXPECT_EQ(game::object_at(list, 3), fx.find("/C"));
    EXPECT_TRUE(fx.log_lines().empty());
}

TEST(Pick, DrawsOnceForAListAndNeverForAnEmptyOne) {
    Fixture fx(7);
    const std::vector<int> empty;
    const std::vector<int> list{1, 2, 3, 4};
    // The copy is taken before either pick, so it predicts the one draw. If the empty list drew
    // too, the two generators would be out of step at the final comparison.
    host::Random copy = fx.world.random();
    EXPECT_EQ(game::pick(empty), nullptr);
    const int* p = game::pick(list);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, list[static_cast<std::size_t>(copy.range(0, 4))]);
    EXPECT_EQ(fx.world.random().next_u32(), copy.next_u32());
}

}  // namespace
