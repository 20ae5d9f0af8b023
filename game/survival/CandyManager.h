#pragma once

#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace host {
class Animator;
class Text;
}  // namespace host

namespace game {

class jarCap;

// Director of the candy challenge: the level from "Level", the 50-second clock, the win and the fail.
class CandyManager : public host::Behaviour {
    HOST_COMPONENT(CandyManager, host::Behaviour)
public:
    static host::ClassSlot<CandyManager> instance;
    static constexpr int kLevels = 5;

    host::Ref<host::Object> touchToGameStart;
    host::Ref<host::Object> gameplayStart;
    host::Ref<host::Animator> squidMan_Anim;
    host::Ref<host::Animator> cameraAnimation;
    host::Ref<jarCap> _jarCap;
    float time = 0.0f;
    host::Ref<host::Text> timerText;
    bool oneTimeFail = false;
    bool levelCompleted = false;
    std::vector<host::Ref<host::Object>> playerHandCandies;
    std::vector<host::Ref<host::Object>> levels;
    host::Ref<host::Object> levelCompletedDialogue;
    host::Ref<host::Object> levelFailedDialogue;
    host::Ref<host::Object> levelCompleteParticles;
    host::Ref<host::Animator> candyJar;
    bool startBreak = false;
    bool start = false;

    void onGameStart();
    void squidFire();
    void levelComplete();
    void removeJar();
    void restart();
    void nextLevel();
    void UpdateLevelTimer(float totalSeconds);

    // The level being played: "Level" when the scene holds that level, else 0.
    int current_level() const;

    void on_create() override;
    void on_frame() override;

private:
    int level_count() const;
    host::Sequence FailSequence();
    host::Sequence WinSequence();
    host::Sequence JarRemoval();
};

}  // namespace game
