#pragma once

#include <string>

#include "host/Component.h"
#include "host/Ref.h"

namespace pkg::shooter {

class HealthController;

// A bot's brain, deliberately simple and deterministic: find the nearest live opponent, close in to
// `stop_distance`, and once in range shoot it every `fire_interval` seconds for `damage`.
class AIShooter : public host::Behaviour {
    HOST_COMPONENT(AIShooter, host::Behaviour)
public:
    std::string target_tag = "Player";
    float move_speed = 3.0f;
    float stop_distance = 6.0f;
    float attack_range = 30.0f;
    float fire_interval = 1.5f;
    float first_shot_delay = 1.0f;
    int damage = 8;
    float eye_height = 1.5f;
    int shootByID = 1;
    int shooterID = 0;
    bool can_move = true;
    bool can_shoot = true;

    // The maximum health, kept on the character's health controller.
    int max_health() const;
    void set_max_health(int value);
    host::Object* target() const { return target_.get(); }
    int shots() const { return shots_; }

    void on_enable() override;
    void on_frame() override;

private:
    HealthController* health() const;
    host::Object* find_target() const;

    host::Ref<host::Object> target_;
    double next_fire_ = 0.0;
    int shots_ = 0;
    int pending_max_ = 0;
};

}  // namespace pkg::shooter
