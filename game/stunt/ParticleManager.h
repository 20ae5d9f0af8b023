#pragma once

#include "host/Component.h"
#include "host/Ref.h"

namespace game {

// The stunt course's effects: the finish effect, the coin and checkpoint effects (moved to where they
// play), and the ending cut scene placed at its spot.
class ParticleManager : public host::Behaviour {
    HOST_COMPONENT(ParticleManager, host::Behaviour)
public:
    static host::ClassSlot<ParticleManager> instance;

    host::Ref<host::Object> LevelParticles;
    host::Ref<host::Object> CoinParticles;
    host::Ref<host::Object> checkpointparticles;
    host::Ref<host::Object> endingScenePosition;
    host::Ref<host::Object> endingCutScene;

    // Moves an effect to a spot and plays its particles and its sound.
    static void PlayAt(const host::Ref<host::Object>& effect, const host::Object& spot);

    void on_enable() override;
    void on_first_frame() override;
};

}  // namespace game
