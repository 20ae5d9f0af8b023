/*
 * Publishes a gun's numbers to scene data with their allowed ranges, and turns its grip into an
 * aiming error.
 */
#include "packages/shooter/Weapon.h"

#include <algorithm>

namespace pkg::shooter {

HOST_REGISTER(Weapon) {
    r.field<&Weapon::damage>("damage").range(0, 1000000);
    r.field<&Weapon::fire_interval>("fireInterval").range(0.01, 100.0);
    r.field<&Weapon::range>("range").range(0.0, 1e6);
    r.field<&Weapon::grip>("grip").range(0.0, 1.0);
    r.field<&Weapon::pellets>("pellets").range(1, 32);
    r.field<&Weapon::splash_radius>("splashRadius").range(0.0, 100.0);
}

float Weapon::spread() const {
    // Grip 0.75 gives 0.25 x 8 = 2 degrees; clamping keeps the result within 0..8.
    return (1.0f - std::clamp(grip, 0.0f, 1.0f)) * max_spread;
}

}  // namespace pkg::shooter
