// Every solo level of the bundled level list, loaded in its arena: the arena switches on a layout
// whose enemies the counter can count, so each level can be won.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "game/arena/EnemySpawner.h"
#include "game/arena/FloatingText.h"
#include "game/arena/GameManagerScript.h"
#include "game/arena/LevelPlacemenetManager.h"
#include "game/arena/PlayerPickUpItemScript.h"
#include "game/arena/SoloModeHandlerScript.h"
#include "game/profile/MMStatsHolder.h"

namespace {

class BundledArenas : public moxie::test::GameFixture {
protected:
    void SetUp() override { use_bundled_data(); }
    void load(const std::string& scene) {
        load_scene(scene);
        fx.frames(1);
    }
};

int pickups_under(const host::Object& o) {
    int n = o.get_component<game::PlayerPickUpItemScript>() ? 1 : 0;
    for (const host::Object* c : o.children()) n += pickups_under(*c);
    return n;
}

// Placed spawners below an object, shown or not: each makes one enemy.
int spawners_under(const host::Object& o) {
    int n = o.get_component<game::EnemySpawner>() ? 1 : 0;
    for (const host::Object* c : o.children()) n += spawners_under(*c);
    return n;
}

TEST_F(BundledArenas, EveryLevelHasEnemiesItsCounterCanCount) {
    load("MM");
    game::MMStatsHolder* holder = game::MMStatsHolder::Instance.get();
    ASSERT_TRUE(holder);
    const int levels = static_cast<int>(holder->LevelsData.size());
    ASSERT_EQ(levels, 100);
    int designed = 0;
    for (int i = 0; i < levels; ++i) {
        SCOPED_TRACE("level index " + std::to_string(i));
        holder = game::MMStatsHolder::Instance.get();
        ASSERT_TRUE(holder);
        holder->selectedMode = 0;
        holder->selectedLevelID = i;
        const game::_LevelStats* level = holder->Level(i);
        ASSERT_TRUE(level);
        const std::string* scene = holder->EnvScene(level->envID);
        ASSERT_TRUE(scene);
        load(*scene);
        const game::GameManagerScript* gm = game::GameManagerScript::Instance.get();
        ASSERT_TRUE(gm);
        EXPECT_GT(gm->totalInLevelEnemy, 0);
        if (const auto* solo = host::find_object_of_type<game::SoloModeHandlerScript>()) {
            EXPECT_EQ(gm->totalInLevelEnemy, solo->enemiesInSelectedLevel);
            EXPECT_EQ(solo->onHoldEnemies, solo->enemiesInSelectedLevel);
            continue;
        }
        const auto* placement = game::LevelPlacemenetManager::Instance.get();
        ASSERT_TRUE(placement) << *scene << " shows neither waves nor a designed level";
        ++designed;
        const host::Object* layout = placement->levels.at(static_cast<std::size_t>(i)).get();
        ASSERT_TRUE(layout && layout->shown());
        EXPECT_EQ(spawners_under(*layout), placement->enemyInSelectedLevel);
        EXPECT_EQ(gm->totalInLevelEnemy, placement->enemyInSelectedLevel);
        // Reached by the kills alone, or by a pick-up objective the layout holds.
        EXPECT_TRUE(placement->isKillBAse.at(static_cast<std::size_t>(i)).value ||
                    pickups_under(*layout) == 1);
    }
    EXPECT_GT(designed, 0);
}

// The arena's floating damage number stays up for its animation, then goes.
TEST_F(BundledArenas, AFloatingNumberStaysUpForItsAnimation) {
    load("Arena_1");
    auto* ctl = game::FloatingTextController::instance.get();
    ASSERT_TRUE(ctl);
    ctl->Initialize();
    ctl->CreateFloatingText("+50");
    host::Ref<host::Object> copy(host::World::current().find("Arena_FloatingText"));
    ASSERT_TRUE(copy);
    fx.seconds(0.5);
    EXPECT_TRUE(copy);
    fx.seconds(0.6);
    EXPECT_FALSE(copy);
}

}  // namespace
