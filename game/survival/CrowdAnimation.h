#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Sequence.h"

namespace game {

// The spectators' billboard: flips through its frames every 0.16 s for as long as the scene runs.
class CrowdAnimation : public host::Behaviour {
    HOST_COMPONENT(CrowdAnimation, host::Behaviour)
public:
    const host::Material* crowdMaterial = nullptr;
    std::vector<const host::Picture*> crowdTexture;

    // The frame the billboard's material shows now (null before the first frame or with no frames).
    const host::Picture* main_texture() const { return mainTexture_; }
    int frames_shown() const { return framesShown_; }

    void on_enable() override;

private:
    host::Sequence Animate();
    const host::Picture* mainTexture_ = nullptr;
    int framesShown_ = 0;
};

}  // namespace game
