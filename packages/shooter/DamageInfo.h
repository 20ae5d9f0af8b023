#pragma once

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/math.h"

namespace pkg::shooter {

// What one hit carries: how much, who dealt it, who takes it, where, and whether the target reacts.
struct DamageInfo {
    HOST_RECORD_DECL
    int damage = 10;
    host::Ref<host::Object> sender;
    host::Ref<host::Object> receiver;
    host::Vec3 hitPosition;
    bool hitReaction = false;
};

// Implemented by components that take hits other than through a health controller (a car's wreck
// count): `class CarDamage : public host::Behaviour, public pkg::shooter::DamageReceiver`.
class DamageReceiver {
public:
    virtual ~DamageReceiver() = default;
    virtual void take_hit(const DamageInfo& hit) = 0;
};

// Applies a hit to an object: the health controller on it or above it takes the damage, and every active
// damage receiver on the object hears of it. Returns whether anything took it.
bool apply_damage(host::Object& target, const DamageInfo& hit);

}  // namespace pkg::shooter
