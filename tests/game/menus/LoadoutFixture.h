#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "game/menus/MMHandler.h"
#include "game/profile/MMStatsHolder.h"
#include "host/animation.h"
#include "host/input.h"
#include "host/ui.h"

namespace moxie::test {

// The bundled main menu on a fresh profile with its first-run values, opened on the loadout panel (the
// character store shows first). Character prices: 0, 300, 5000, 9000; weapons 0, 0, 400, 2000, ...;
// companions 0, 0, 0, 300, 6000.
class LoadoutTest : public GameFixture {
protected:
    static constexpr const char* loadout = "/Canvas/Loadout";

    void SetUp() override {
        use_bundled_data();
        load_scene("MM");
        fx.frames(1);
    }
    game::MMHandler& menu() { return *host::find_object_of_type<game::MMHandler>(); }
    game::MMStatsHolder& holder() { return *game::MMStatsHolder::Instance.get(); }
    void open_loadout() {
        menu().BtnOnWeaponStoreClick();
        ASSERT_TRUE(shown(loadout));
    }
    void close_loadout() {
        menu().BtnHomeClick();
        ASSERT_FALSE(shown(loadout));
    }
    // Shows one store of the loadout, as its tab does, once the tabs' lock from the last opening or tap
    // (0.5 s) is over.
    void tab(const std::string& store) {
        host::Button& b = *get<host::Button>(std::string(loadout) + "/Btn" + store);
        for (int i = 0; i < 40 && !b.interactable; ++i) fx.frames(1);
        ASSERT_TRUE(host::input().press_button(b));
        fx.frames(1);
    }
    float fill(const std::string& path) const { return get<host::Image>(path)->fill_amount(); }
    int anim_int(const std::string& path, const char* name) const {
        return get<host::Animator>(path)->get_int(name);
    }
    // The coin label's values over the next frames, one per real-time step of 0.05 s (three frames).
    std::vector<std::string> coin_steps(int steps) {
        std::vector<std::string> seen;
        for (int i = 0; i < steps; ++i) {
            fx.frames(3);
            seen.push_back(text("/Canvas/TopBar/Coins"));
        }
        return seen;
    }
};

}  // namespace moxie::test
