#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// A stunt level list: the normal levels (0..18, all open) or the mega-ramp levels (open up to
// "megaunlockedLevel"); the choice is stored and its course scene loaded.
class LevelManager : public host::Behaviour {
    HOST_COMPONENT(LevelManager, host::Behaviour)
public:
    static constexpr int last_normal_level = 18;

    std::vector<host::Ref<host::Object>> levels;
    std::vector<host::Ref<host::Object>> lockImages;
    std::vector<host::Ref<host::Object>> selected;
    host::Ref<host::Object> loadingPanel;
    bool megaLevels = false;

    int highest_open() const;
    void selectLevel(int n);
    void gotoGameplay();

    void on_enable() override;
    void on_first_frame() override;
};

}  // namespace game
