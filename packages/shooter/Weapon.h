#pragma once

#include "host/Component.h"

namespace pkg::shooter {

// A gun a character can carry in an equip slot. While its slot is the one equipped, the character's motor
// fires with these numbers instead of its own: `damage` per pellet, one shot every `fire_interval` seconds
// (scaled time), out to `range` metres. `grip` (0..1) is how steadily it is held: each pellet leaves the
// aim by up to (1 - grip) x max_spread degrees. A shot that hits within `splash_radius` of other
// characters also hurts them (a launcher's blast).
class Weapon : public host::Behaviour {
    HOST_COMPONENT(Weapon, host::Behaviour)
public:
    static constexpr float max_spread = 8.0f;  // degrees, at grip 0

    int damage = 25;
    float fire_interval = 0.25f;
    float range = 200.0f;
    float grip = 1.0f;
    int pellets = 1;
    float splash_radius = 0.0f;

    // Half the cone a pellet may leave the aim by, in degrees.
    float spread() const;
};

}  // namespace pkg::shooter
