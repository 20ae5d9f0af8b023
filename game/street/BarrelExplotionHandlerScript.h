#pragma once

#include "host/Assets.h"
#include "host/Component.h"

namespace game {

// An explosive barrel: each hit takes 20 from its health, and every hit at 0 or below sets off an
// explosion where it stands (50 → 30 → 10 → −10: the third hit).
class BarrelExplotionHandlerScript : public host::Behaviour {
    HOST_COMPONENT(BarrelExplotionHandlerScript, host::Behaviour)
public:
    static constexpr float hit_damage = 20.0f;

    float health = 50.0f;
    host::TemplateRef explosion;

    int explosions() const { return explosions_; }

    void DoDamageExplodeBarrel();

private:
    int explosions_ = 0;
};

}  // namespace game
