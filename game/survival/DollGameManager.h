#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Sequence.h"

namespace host {
class Text;
class AudioSource;
}  // namespace host

namespace game {

// Director of red light, green light: the timer, the run control, the red-light check and the result.
class DollGameManager : public host::Behaviour {
    HOST_COMPONENT(DollGameManager, host::Behaviour)
public:
    static host::ClassSlot<DollGameManager> instance;

    host::Ref<host::Object> holdTostart;
    host::Ref<host::Object> gameplayStart;
    host::Ref<host::Object> mainPlayer;
    std::vector<host::Ref<host::Object>> AiPlayers;
    float time = 0.0f;
    host::Ref<host::Text> timerText;
    std::vector<host::Ref<host::Object>> playerMain;
    host::Ref<host::Object> ragDoll;
    bool playerMove = false;
    bool red = false;
    bool green = false;
    bool playerDead = false;
    bool playerWin = false;
    host::Ref<host::Object> winParticle;
    host::Ref<host::Object> levelFailed;
    host::Ref<host::Object> levelCompleted;
    host::Ref<host::AudioSource> dollSound;
    const host::Clip* gunShotSound = nullptr;
    host::Ref<host::AudioSource> dollLaserSound;
    host::Ref<host::AudioSource> playerKill;

    void onGameStart();
    void run();
    void Idle();
    void restart();
    void MoveAllAI();
    void StopAllAI();
    void levelComplete();
    void UpdateLevelTimer(float totalSeconds);

    // The player reached the finish line (the finish line calls this for a collider tagged "Player").
    void PlayerReachedLine();

    void on_create() override;
    void on_frame() override;

private:
    void KillPlayer();
    host::Sequence Result(bool won);
    bool started_ = false;
};

}  // namespace game
