#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

class GameManagerScript;

// One entry of a list of flags in scene data (`[true, false]`).
struct LevelFlag {
    bool value = false;
};

// Designed levels: shows the chosen level's layout and ends the level once its enemies are dead and its
// objective is reached.
class LevelPlacemenetManager : public host::Behaviour {
    HOST_COMPONENT(LevelPlacemenetManager, host::Behaviour)
public:
    static host::ClassSlot<LevelPlacemenetManager> Instance;

    std::vector<host::Ref<host::Object>> levels;
    std::vector<int> EnemiesInLevel;
    std::vector<LevelFlag> isKillBAse;
    int SelectedLevelID = 0;
    int enemyInSelectedLevel = 0;
    bool isCompleted = false;

    void on_create() override;
    void on_frame() override;
    void SetKIllBAseInLevel(int levelID);
};

}  // namespace game

namespace host {
template <>
struct TypeOf<game::LevelFlag> {
    // Read and written as a plain bool: the flag is the struct's only member.
    static const TypeDesc& get() { return detail::plain_desc<game::LevelFlag>(Kind::Bool, "bool"); }
};
}  // namespace host
