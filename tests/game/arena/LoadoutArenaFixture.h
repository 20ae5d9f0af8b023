#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "game/arena/UIManagerScript.h"
#include "host/World.h"
#include "packages/shooter/EquipSlots.h"
#include "packages/shooter/HealthController.h"

namespace moxie::test {

// Solo level 1 of the bundled game, entered from the menu on a fresh profile with its first-run values
// (1000 coins, the pistol and the rifle owned, 3 med kits, companion 0). The enemies come a second in.
class LoadoutArenaTest : public GameFixture {
protected:
    void SetUp() override {
        use_bundled_data();
        load_scene("MM");
        fx.frames(1);
        load_scene("Arena_1");
        fx.frames(2);
    }
    game::UIManagerScript* ui() const { return game::UIManagerScript::Insatnce.get(); }
    pkg::shooter::EquipSlots& slots() const { return *get<pkg::shooter::EquipSlots>("/Player"); }
    pkg::shooter::HealthController& health() const { return *get<pkg::shooter::HealthController>("/Player"); }
    bool interactable(const std::string& path) const { return get<host::Button>(path)->interactable; }
};

}  // namespace moxie::test
