#pragma once

#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"
#include "host/math.h"

namespace pkg::shooter {

class HealthController;

// The player's character: walks with the joystick axes relative to where it faces, aims, and fires
// while the fire key is held. With autoplay on it aims at the nearest live enemy and fires by itself.
// Its shots hurt only characters tagged `enemy_tag` and pass through the others (its own side); each one
// that kills raises `onKill` with the character it killed.
class CharacterMotor : public host::Behaviour {
    HOST_COMPONENT(CharacterMotor, host::Behaviour)
public:
    float move_speed = 5.0f;  // metres per second
    std::string joystick_axis = "Joystick";
    std::string fire_key = "Q";
    float fire_interval = 0.25f;  // seconds between shots, scaled time
    int damage = 25;
    float range = 200.0f;
    float eye_height = 1.5f;
    host::Ref<host::Object> muzzle;
    int shootByID = 1;
    int shooterID = 1;
    std::string enemy_tag = "Enemy";
    bool autoplay = false;
    host::Event<host::Object*> onKill;

    // Turns the character to face the point (yaw only) and aims the weapon at it.
    void aim_at(host::Vec3 point);
    void aim_at(const host::Object& target);
    host::Vec3 aim_direction() const { return aim_; }
    host::Vec3 muzzle_position() const;
    // One shot, once the fire interval since the last one has passed (scaled time); false, and no
    // shot, while it has not or once the character is dead.
    bool fire();
    bool can_act() const;
    int shots() const { return shots_; }
    // The nearest shown enemy whose health is above 0.
    host::Object* nearest_enemy() const;

    void on_enable() override;
    void on_frame() override;

    // The HUD's fire button: a tap inside the interval is no shot.
    void Fire() { fire(); }
    void SetAutoplay(bool on) { autoplay = on; }

private:
    // Reused by every search, so that a frame allocates nothing.
    mutable std::vector<host::Object*> candidates_;
    host::Vec3 aim_{0.0f, 0.0f, 1.0f};
    double next_fire_ = 0.0;
    int shots_ = 0;
};

}  // namespace pkg::shooter
