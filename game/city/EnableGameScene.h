#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// Switches on the scene objects of the chosen mode and starts the scene's music.
class EnableGameScene : public host::Behaviour {
    HOST_COMPONENT(EnableGameScene, host::Behaviour)
public:
    static host::ClassSlot<EnableGameScene> instance;
    bool mainMenu = false;
    bool BetaM = false;
    std::vector<host::Ref<host::Object>> EnableObjects;
    std::vector<host::Ref<host::Object>> EnableObjectsBank;

    void ActiveObjects() {}
    void StartMusic();

    void on_first_frame() override;
};

// The game-wide mode number that the city missions read.
class MyModeSelection : public host::Behaviour {
    HOST_COMPONENT(MyModeSelection, host::Behaviour)
public:
    static host::ClassSlot<MyModeSelection> instance;

    void playMode(int modeID);
    void BackMode() {}

    void on_create() override;
    void on_first_frame() override;
};

}  // namespace game
