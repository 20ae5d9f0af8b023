#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Sequence.h"

namespace game {

// The spectators' billboard: flips its material's main texture through the frames every 0.16 s for as
// long as the scene runs.
class CrowdAnimation : public host::Behaviour {
    HOST_COMPONENT(CrowdAnimation, host::Behaviour)
public:
    const host::Material* crowdMaterial = nullptr;
    std::vector<const host::Picture*> crowdTexture;

    // The frame the billboard's material shows now (null with no material, or before the first frame).
    const host::Picture* main_texture() const;
    int frames_shown() const { return framesShown_; }

    void on_enable() override;

private:
    host::Sequence Animate();
    int framesShown_ = 0;
};

}  // namespace game
