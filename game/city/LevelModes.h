#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/Sequence.h"

namespace host {
class Collider;
}

namespace game {

class LevelsDesign;

enum class GameMode { Default = 0, ATM = 1, PlayerExit_In = 2, carStop = 3, bossLevel = 4, ClubLevel = 5 };
HOST_ENUM(GameMode, "Default", "ATM", "PlayerExit_In", "carStop", "bossLevel", "ClubLevel")

// Where the exit-and-enter fade puts the player.
class PlayerPosForEnterExit : public host::Behaviour {
    HOST_COMPONENT(PlayerPosForEnterExit, host::Behaviour)
public:
    host::Ref<host::Object> playerPos;
};

// A mission spot: a trigger volume that notices the player or the player's car and hands over to the
// mission script.
class LevelModes : public host::Behaviour {
    HOST_COMPONENT(LevelModes, host::Behaviour)
public:
    host::Ref<LevelsDesign> LDscript;
    static host::ClassSlot<LevelModes> instance;
    host::Ref<PlayerPosForEnterExit> AddPlayerPos;
    GameMode SelectGameMode = GameMode::Default;
    bool isATMInstruct = false;
    bool isBossLevel = false;
    std::string ModeLevel;

    void CheckStatus(host::Ref<host::Collider> other);
    void CutsceneLaptop();

    void on_first_frame() override;
    void on_trigger_enter(host::Collider& other) override;
    void on_trigger_exit(host::Collider& other) override;

private:
    host::Sequence CheckStatusSeq(host::Ref<host::Collider> other);
    LevelsDesign* script() const;

    bool braking_ = false;  // a car stop of this volume is under way
    float brake_until_ = 0.0f;
};

}  // namespace game
