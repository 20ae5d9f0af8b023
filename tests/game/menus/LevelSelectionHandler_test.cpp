/*
 * Checks the level list: which page opens, which levels can be pressed, which one is highlighted
 * and which arena a level leads to. The stored LevelCount drives it; when the panel is enabled the
 * handler derives the page, the locks and the selection from that count. Level names and
 * highlights count from 1, while the selected level, the pages and the button list count from 0.
 * Most checks use the bundled menu, and the last test builds a small scene to vary the page size.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/menus/LevelSelectionHandler.h"
#include "game/menus/LevelSelectionScreenHandler.h"
#include "game/menus/MMHandler.h"
#include "game/profile/MMStatsHolder.h"

namespace {

using game::LevelSelectionHandler;
using moxie::test::GameFixture;

class LevelSelectionTest : public GameFixture {
protected:
    // The count is stored before the scene loads, so it is in place whenever the handler reads it.
    // The panels are switched by hand, which skips the walk through the menu.
    void open_levels(int level_count) {
        use_bundled_data();
        prefs().set_int("LevelCount", level_count);
        load_scene("MM");
        find("/Canvas/Home")->set_shown(false);
        find("/Canvas/Levels")->set_shown(true);
    }
    LevelSelectionHandler& lsh() { return *host::find_object_of_type<LevelSelectionHandler>(); }
    game::MMStatsHolder& holder() { return *game::MMStatsHolder::Instance.get(); }
    // Level numbers (1-based) whose highlighter is shown.
    std::vector<int> highlighted() {
        std::vector<int> out;
        for (std::size_t i = 0; i < lsh().levelHighLighter.size(); ++i)
            if (lsh().levelHighLighter[i]->shown_self()) out.push_back(static_cast<int>(i) + 1);
        return out;
    }
    // Unlike highlighted(), this returns zero-based indices. Returning a list also reveals two
    // pages shown at once, or none.
    std::vector<int> pages_shown() {
        std::vector<int> out;
        for (std::size_t i = 0; i < lsh().screen.size(); ++i)
            if (lsh().screen[i]->shown_self()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Takes a 1-based level; 0 would wrap to a huge index.
    bool open(int level) { return lsh().btnLevels[static_cast<std::size_t>(level - 1)]->interactable; }
    // 0 is the button to the previous page and 1 the button to the next.
    bool page_button(int which) { return lsh().screenBtns[static_cast<std::size_t>(which)]->interactable; }
};

// The page and the selection are zero-based and the highlight is 1-based, so highlight is selected
// + 1 in each row.
struct PageCase {
    int level_count;
    int page;
    int highlight;
    int selected;
};

TEST_F(LevelSelectionTest, PagesLocksAndHighlightFollowLevelCount) {
    // With 26 levels to a page the page is selected / 26: 25 gives 0, 26 gives 1, 77 gives 2 and
    // 99 gives 3. The rows sit on both sides of the first page break and beyond both ends of the
    // range.
    const PageCase cases[] = {
        {0, 0, 1, 0},
        {25, 0, 26, 25},
        {26, 1, 27, 26},
        {77, 2, 78, 77},
        {99, 3, 100, 99},
        // every level done, and a count past the last page: the last record stays selected
        {100, 3, 100, 99},
        {104, 3, 100, 99},
        {5000, 3, 100, 99},
        {-3, 0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level_count);
        open_levels(c.level_count);
        ASSERT_EQ(lsh().screen.size(), 4u);
        // Four pages of 26 make 104 buttons for 100 levels, so the last four, indices 100 to 103,
        // have to be hidden.
        ASSERT_EQ(lsh().btnLevels.size(), 104u);
        EXPECT_EQ(lsh().screen[0]->name(), "Screen_1");
        EXPECT_EQ(pages_shown(), std::vector<int>{c.page});
        EXPECT_EQ(lsh().countScreenIndex, c.page);
        EXPECT_EQ(highlighted(), std::vector<int>{c.highlight});
        EXPECT_EQ(holder().selectedLevelID, c.selected);
        EXPECT_EQ(page_button(0), c.page > 0);
        EXPECT_EQ(page_button(1), c.page < 3);
        // A level is open when those before it are done: a count of 25 opens 26 but not 27. A
        // negative count acts as 0 and opens level 1 alone. At 100 the formula also opens 101,
        // whose button is hidden.
        const int last_open = std::max(0, c.level_count) + 1;
        for (int n : {1, 2, 26, 27, 28, 100, 101}) EXPECT_EQ(open(n), n <= last_open) << n;
        EXPECT_EQ(lsh().btnLevels[26]->object().name(), "27");
        EXPECT_EQ(lsh().LevelTextCount[26]->text, "27");
        EXPECT_TRUE(lsh().btnLevels[99]->object().shown_self());
        EXPECT_FALSE(lsh().btnLevels[100]->object().shown_self());
        EXPECT_FALSE(lsh().btnLevels[103]->object().shown_self());
    }
}

TEST_F(LevelSelectionTest, PagingStaysWithinThePages) {
    open_levels(0);
    // Three steps reach the last page, so the other three calls must change nothing. Calling the
    // handler directly bypasses the disabled button, which shows that the handler keeps its own
    // limit.
    for (int i = 0; i < 6; ++i) lsh().BtnOnNextScreenClick();
    EXPECT_EQ(pages_shown(), std::vector<int>{3});
    EXPECT_FALSE(page_button(1));
    EXPECT_TRUE(page_button(0));
    EXPECT_FALSE(get<host::Button>("/Canvas/Levels/BtnNextPage")->press());
    for (int i = 0; i < 6; ++i) lsh().BtnOnPreviousScreenClick();
    EXPECT_EQ(pages_shown(), std::vector<int>{0});
    EXPECT_FALSE(page_button(0));
    EXPECT_TRUE(page_button(1));
}

TEST_F(LevelSelectionTest, LevelButtonsChooseByNameAndReenablingRestoresTheNextLevel) {
    open_levels(5);
    ASSERT_TRUE(lsh().btnLevels[2]->press());  // level 3
    fx.frames(1);
    EXPECT_EQ(holder().selectedLevelID, 2);
    EXPECT_EQ(highlighted(), std::vector<int>{3});

    // Hiding and showing the panel runs the enabling step again, which drops the choice of level 3
    // and selects index 5 from LevelCount.
    find("/Canvas/Levels")->set_shown(false);
    find("/Canvas/Levels")->set_shown(true);
    EXPECT_EQ(holder().selectedLevelID, 5);
    EXPECT_EQ(highlighted(), std::vector<int>{6});

    // The name is not a number but the child text is a valid "2". The click has to be ignored,
    // which shows that the name decides and not the label; a null object is ignored as well.
    host::Object* odd = host::create_object("Level?");
    host::create_object("Marker", odd);
    host::create_object("Number", odd)->add_component<host::Text>()->text = "2";
    lsh().btnLevels[0]->object().get_component<game::LevelSelectionScreenHandler>()->LevelClick(odd);
    lsh().btnLevels[0]->object().get_component<game::LevelSelectionScreenHandler>()->LevelClick(nullptr);
    EXPECT_EQ(holder().selectedLevelID, 5);
    EXPECT_EQ(highlighted(), std::vector<int>{6});
    EXPECT_TRUE(fx.logged("[game] LevelSelectionScreenHandler: ignored a click on \"Level?\""));
}

TEST_F(LevelSelectionTest, GoingOnLoadsTheLevelsArena) {
    open_levels(8);  // level 9 is played in arena index 8 % 7 = 1
    auto& menu = *host::find_object_of_type<game::MMHandler>();
    menu.OnBtnPlayClick();
    EXPECT_EQ(prefs().get_int("MMTutorial"), 1);
    EXPECT_TRUE(fx.logged("Trigger Scene"));
    fx.frames(1);
    EXPECT_EQ(host::active_scene_name(), "Arena_2");
    EXPECT_EQ(holder().selectedLevelID, 8);
}

TEST_F(LevelSelectionTest, LevelsPerPageComeFromTheTemplate) {
    // With 26 per page "LevelCount" 4 would seem to be on the first page; the template holds 3.
    prefs().set_int("LevelCount", 4);
    fx.load(R"({"name": "Pages2", "objects": [
      {"name": "Levels", "components": [{"type": "LevelSelectionHandler", "screenPrefab": "./Page",
        "screenParentObj": "./Pages", "screenCount": 2, "multiplier": 26}],
       "children": [
        {"name": "Page", "shown": false, "children": [
          {"name": "A", "components": [{"type": "Button"}], "children": [{"name": "H"}, {"name": "T", "components": [{"type": "Text"}]}]},
          {"name": "B", "components": [{"type": "Button"}], "children": [{"name": "H"}, {"name": "T", "components": [{"type": "Text"}]}]},
          {"name": "C", "components": [{"type": "Button"}], "children": [{"name": "H"}, {"name": "T", "components": [{"type": "Text"}]}]}]},
        {"name": "Pages"}]}]})");
    // Index 4 with three levels to a page is on page 4 / 3 = 1, and its highlight is level 5.
    // Dividing by the configured 26 would give page 0.
    EXPECT_EQ(lsh().countScreenIndex, 1);
    EXPECT_EQ(highlighted(), std::vector<int>{5});
    EXPECT_TRUE(fx.logged("LevelSelectionHandler: multiplier 26 but the page holds 3 levels; using 3"));
}

}  // namespace
