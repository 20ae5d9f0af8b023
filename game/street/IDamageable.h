#pragma once

#include "packages/shooter/DamageInfo.h"

namespace game {

// What can be hurt in the street: a health that can be read and written, and damage. Hits dealt through
// the shooter package (a car running someone over, a blast) reach it as a damage receiver.
class IDamageable : public pkg::shooter::DamageReceiver {
public:
    virtual int GetHealth() const = 0;
    virtual void SetHealth(int value) = 0;
    virtual void Damage(int famageAmount) = 0;

    void take_hit(const pkg::shooter::DamageInfo& hit) override { Damage(hit.damage); }
};

}  // namespace game
