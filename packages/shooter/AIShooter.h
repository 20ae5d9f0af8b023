#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/math.h"

namespace host {
class NavAgent;
}

namespace pkg::shooter {

class HealthController;

// A bot's brain, deliberately simple and deterministic: find the nearest live opponent (a character carrying
// one of `target_tags`), close in to `stop_distance`, and once in range shoot it every `fire_interval`
// seconds for `damage`. Its shots hurt only the characters it hunts, and carry the identity the rules give
// at the moment of firing (Rules.h, on_bot_fire), starting from `shootByID` and `shooterID`.
// A bot whose object has an active navigation agent, in a scene with a walkable surface, goes by the agent's
// path at `move_speed` (the bot sets the agent's speed); otherwise it walks straight at its target.
class AIShooter : public host::Behaviour {
    HOST_COMPONENT(AIShooter, host::Behaviour)
public:
    // A path is asked for again only this long after the last one, and only when the target has moved
    // further than replan_distance from where the last path leads.
    static constexpr double replan_interval = 0.5;  // seconds, scaled time
    static constexpr float replan_distance = 1.0f;  // metres

    std::vector<std::string> target_tags{"Player"};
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
    // Paths asked of the navigation agent so far.
    int path_requests() const { return path_requests_; }

    void on_enable() override;
    void on_frame() override;

private:
    HealthController* health() const;
    host::Object* find_target() const;
    // The agent to walk with, or null to walk straight.
    host::NavAgent* navigator() const;
    void steer(host::NavAgent& agent, host::Vec3 goal, bool walk);

    // Reused by every search, so that a frame allocates nothing.
    mutable std::vector<host::Object*> candidates_;
    host::Ref<host::Object> target_;
    double next_fire_ = 0.0;
    int shots_ = 0;
    int pending_max_ = 0;
    bool planned_ = false;
    std::int64_t planned_at_us_ = 0;
    host::Vec3 planned_to_;
    int path_requests_ = 0;
};

}  // namespace pkg::shooter
