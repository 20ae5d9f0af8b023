#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/math.h"
#include "host/physics.h"
#include "packages/shooter/Cover.h"

namespace host {
class NavAgent;
}

namespace pkg::shooter {

class HealthController;

// A bot's brain, deterministic under the run's seed: find the nearest live opponent (a character carrying
// one of `target_tags`) and close in until it is within `stop_distance` and in sight. There it takes
// cover behind a piece the navigation grid cuts out (within `cover_reach`), if one hides it from the
// target, and strafes across it (peeking out and back) while firing; without cover it strafes where it
// stands. Below `fall_back_below` of its health it falls back to cover away from the target and fights from
// there. It fires every `fire_interval` seconds, once the target has been in sight for `reaction_time`
// (or `first_shot_delay` after it came in), and each shot hits with the chance the hit table gives for the
// distance (times `accuracy`), lower while either of them moves; a miss passes beside the target. Its shots
// hurt only the characters it hunts, and carry the identity the rules give at the moment of firing (Rules.h,
// on_bot_fire), starting from `shootByID` and `shooterID`.
// A bot whose object has an active navigation agent, in a scene with a walkable surface, goes by the agent's
// path at `move_speed` (the bot sets the agent's speed); otherwise it walks straight.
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
    float reaction_time = 0.6f;    // seconds from first seeing a target to the first shot at it
    float cover_reach = 12.0f;     // metres: how far a bot goes for cover
    float fall_back_below = 0.3f;  // of the maximum health
    float strafe_period = 1.2f;    // seconds between turns of the strafe
    float strafe_width = 1.5f;     // metres either side; 0 stands still to fire
    float accuracy = 1.0f;         // times the hit table's chance (at most 1)

    // The hit table: the chance a shot hits, by the distance to the target (linear between the rows,
    // the last row's chance beyond it), times `moving_factor` when the shooter moves and
    // `target_moving_factor` when the target does (a target crossing the line of fire is the harder to hit).
    struct HitRow {
        float distance;
        float chance;
    };
    static constexpr HitRow hit_table[] = {
        {0.0f, 0.95f}, {10.0f, 0.85f}, {20.0f, 0.7f}, {30.0f, 0.5f}, {60.0f, 0.2f}};
    static constexpr float moving_factor = 0.8f;
    static constexpr float target_moving_factor = 0.6f;
    static constexpr float moving_speed = 0.5f;  // metres per second: slower counts as standing
    static float hit_chance(float distance, bool shooter_moving, bool target_moving);

    enum class Stance { hunt, fight, cover, fall_back };
    Stance stance() const { return stance_; }
    // Whether the bot has its target in sight (nothing solid but characters between its eye and it).
    bool sees_target() const { return seen_; }
    bool has_cover() const { return has_cover_; }
    host::Vec3 cover_position() const { return cover_.position; }
    int hits() const { return hits_; }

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
    void walk_to(host::Vec3 goal, float stop);
    bool can_see(const host::Object& t) const;
    bool moving() const;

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
    mutable std::vector<host::RaycastHit> sight_hits_;
    host::Ref<host::Object> last_target_;
    host::Vec3 last_target_pos_;
    float target_speed_ = 0.0f;
    host::Vec3 last_pos_;
    float own_speed_ = 0.0f;
    bool seen_ = false;
    Stance stance_ = Stance::hunt;
    bool has_cover_ = false;
    CoverSpot cover_;
    double next_cover_search_ = 0.0;
    float strafe_dir_ = 1.0f;
    double next_strafe_turn_ = 0.0;
    bool strafe_reached_ = true;
    int hits_ = 0;
};

}  // namespace pkg::shooter
