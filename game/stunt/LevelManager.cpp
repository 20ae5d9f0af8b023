/*
 * Turns a level pick into stored preferences and a scene load. Enabling the list selects the
 * highest open level, so gotoGameplay has a stored choice even if the player taps nothing, and
 * selectLevel replaces that choice. The megaLevels flag switches the level limit, the preference
 * key, the stored mode and the scene together.
 */
#include "game/stunt/LevelManager.h"

#include <algorithm>

#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "game/profile/GamePlayDataManager.h"
#include "game/profile/Keys.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/checked.h"

namespace game {

HOST_REGISTER(LevelManager) {
    r.field<&LevelManager::levels>("levels");
    r.field<&LevelManager::lockImages>("lockImages");
    r.field<&LevelManager::selected>("selected");
    r.field<&LevelManager::loadingPanel>("loadingPanel");
    r.field<&LevelManager::megaLevels>("megaLevels");
    r.op<&LevelManager::selectLevel>("selectLevel");
    r.op<&LevelManager::gotoGameplay>("gotoGameplay");
}

int LevelManager::highest_open() const {
    const int last = static_cast<int>(selected.size()) - 1;
    const int open = megaLevels ? host::prefs().get_int(key::megaunlockedLevel, 0) : last_normal_level;
    // The inner max keeps the upper bound at 0 or more for an empty list, as clamp requires. With
    // 19 markers, a stored 25 gives 18.
    return std::clamp(open, 0, std::max(0, last));
}

void LevelManager::on_enable() {
    if (megaLevels) host::prefs().set_int(key::Mode, 3);
    set_shown(selected, false);
    selectLevel(highest_open());
    for (int i = 0; i <= highest_open(); ++i)
        if (const auto* lock = host::at(lockImages, i)) set_shown(*lock, false);
}

void LevelManager::on_first_frame() {
    if (auto* d = host::find_object_of_type<GamePlayDataManager>()) d->updateCash();
}

void LevelManager::selectLevel(int n) {
    // The size test still matters: with no markers highest_open() is 0, so level 0 would pass the
    // other tests and index an empty list.
    if (n < 0 || n > highest_open() || n >= static_cast<int>(selected.size())) {
        refuse("LevelManager: level ", n, " is not open");
        return;
    }
    set_shown(selected, false);
    host::prefs().set_int(megaLevels ? key::megaLevelSelected : key::LevelSelected, n);
    set_shown(selected[static_cast<std::size_t>(n)], true);
}

void LevelManager::gotoGameplay() {
    set_shown(loadingPanel, true);
    host::prefs().set_int(key::Mode, megaLevels ? 3 : 1);
    host::load_scene(megaLevels ? "MegaRamp" : "GamePlay");
}

}  // namespace game
