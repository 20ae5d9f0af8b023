#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/arena/DTMManagerScript.h"
#include "game/arena/PlayerCompanionHandlerScript.h"
#include "game/arena/TDM_EnemyController.h"
#include "game/profile/MMStatsHolder.h"
#include "host/World.h"
#include "host/log.h"
#include "packages/shooter/AIShooter.h"
#include "packages/shooter/HealthController.h"

namespace moxie::test {

// A squad match in a bundled arena, entered as the game enters it: the menu's holder carries the mode,
// the arena and the lobby's teams (four a side unless told otherwise, the player second in team A).
class SquadTest : public GameFixture {
protected:
    void start_match(int team_a = 4, int env = 0) {
        use_bundled_data();
        load_scene("MM");
        game::MMStatsHolder* h = game::MMStatsHolder::Instance.get();
        ASSERT_TRUE(h);
        h->selectedMode = 1;
        h->selectedEnvID = env;
        const std::vector<std::string> a = {"Ann", "Me", "Cid", "Dee"}, b = {"Bo", "Bix", "Bly", "Bud"};
        h->TeamANames.assign(a.begin(), a.begin() + team_a);
        h->TeamBNames = b;
        for (int i = 0; i < team_a; ++i)
            h->TeamAFlagSprites.push_back(fx.world.picture("flag_" + std::to_string(i)));
        for (int i = 0; i < 4; ++i)
            h->TeamBFlagSprites.push_back(fx.world.picture("flag_" + std::to_string(10 + i)));
        ASSERT_TRUE(h->EnvScene(env));
        load_scene(*h->EnvScene(env));
        fx.seconds(0.5);  // the first frames, then the bots
        // The bots hold their fire, so that only what a test does is counted.
        for (auto* ai : host::find_objects_of_type<pkg::shooter::AIShooter>()) ai->can_shoot = false;
    }

    static game::DTMManagerScript& dtm() { return *game::DTMManagerScript::Instance.get(); }

    template <typename Marker>
    static std::vector<host::Object*> bots() {
        std::vector<host::Object*> out;
        for (Marker* m : host::find_objects_of_type<Marker>()) {
            const auto* hc = m->object().template get_component<pkg::shooter::HealthController>();
            if (hc && !hc->is_dead()) out.push_back(&m->object());
        }
        return out;
    }
    template <typename Marker>
    static host::Object* bot(int member) {
        for (host::Object* o : bots<Marker>())
            if (o->get_component<Marker>()->companionID == member) return o;
        return nullptr;
    }
    static pkg::shooter::HealthController& health(host::Object* o) {
        return *o->get_component<pkg::shooter::HealthController>();
    }
    // As a shot does: the shooter is recorded on the character, then its health runs out.
    static void shoot_dead(host::Object* o, int shootByID, int shooterID) {
        auto& hc = health(o);
        hc.shootByID = shootByID;
        hc.shooterID = shooterID;
        hc.set_health(0);
    }
    static int kills(const std::vector<game::PlayerInfo>& team, int id) {
        for (const auto& p : team)
            if (p.playerID == id) return p.playerKills;
        return -1;
    }
    static int deaths(const std::vector<game::PlayerInfo>& team, int id) {
        for (const auto& p : team)
            if (p.playerID == id) return p.playerDeaths;
        return -1;
    }
    std::size_t warnings_with(std::string_view part) const {
        std::size_t n = 0;
        for (const auto& e : host::the_log().entries())
            if (e.level != host::LogLevel::info && e.text.find(part) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace moxie::test
