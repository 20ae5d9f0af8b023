#pragma once

#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"

namespace pkg::shooter {

// A character's health. Every change goes through set_health, which applies the death rule: the first
// time health reaches 0 the character is marked dead, the installed rules run, then `onDead` is raised
// with the character's object. Setting health above 0 brings a dead character back.
//
// Extension point: `onDamage` is raised with the amount after every hit a live character takes, once the
// health has dropped (and after the death rule when the hit kills: is_dead() tells), so a game can react to
// each hit (a health offer, a hurt cue).
class HealthController : public host::Behaviour {
    HOST_COMPONENT(HealthController, host::Behaviour)
public:
    static host::ClassSlot<HealthController> instance;

    int max_health = 100;
    // Who last hit this character (1 the player or an enemy bot, 2 a companion) and that shooter's
    // index in its squad team; written by every projectile that hits one of its colliders.
    int shootByID = 0;
    int shooterID = 0;
    bool isHelath = false;
    host::Event<host::Object*> onDead;
    host::Event<int> onDamage;

    int health() const { return health_; }
    bool is_dead() const { return dead_; }
    void set_health(int value);
    // Ignored once dead, and for amounts of 0 or less.
    void take_damage(int amount);
    // Raises the health by amount (saturating); a dead character stays dead.
    void add_health(int amount);
    // Sets the maximum and fills the health up to it (a dead character stays dead).
    void set_max_health(int value);
    int damage_taken() const { return damage_taken_; }
    int deaths() const { return deaths_; }

    void on_create() override;

    void SetHealth(int value) { set_health(value); }
    void TakeDamage(int amount) { take_damage(amount); }

private:
    int health_ = 100;
    bool dead_ = false;
    bool created_ = false;
    int damage_taken_ = 0;
    int deaths_ = 0;
};

}  // namespace pkg::shooter
