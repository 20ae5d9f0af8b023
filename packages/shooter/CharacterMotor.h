#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"
#include "host/math.h"
#include "host/physics.h"
#include "host/ui.h"
#include "packages/shooter/Cover.h"

namespace pkg::shooter {

class HealthController;
class Weapon;

// The player's character: walks with the joystick axes relative to where it faces (faster while the run
// control is held), aims, and fires while the fire key is held. With an equip slot in hand that carries a
// Weapon, it fires with that weapon's numbers; otherwise with its own. Its shots hurt only characters
// tagged `enemy_tag` and pass through the others (its own side); each one that kills raises `onKill` with
// the character it killed.
//
// With autoplay on it plays by itself, as a player of `skill` (0..1) would: it picks the nearest live enemy
// in sight (else the nearest one, and walks the navigation grid towards it), waits a reaction time that
// shrinks with skill before firing at an enemy that comes into sight, aims at its head (a child object
// named "Head" with a collider) more often the higher the skill above one half, with an aiming error that
// grows with distance and shrinks with skill, strafes while it fires, presses `healButton` when its health
// falls below `healBelow` of the maximum, takes cover behind a piece of the navigation grid when it is low
// and cannot heal, and presses `grenadeButton` when enemies come within throwing distance, two of them close
// together or one of them near. With no live enemy left it walks to the nearest shown object tagged
// `objectiveTag` (a pick-up the level asks for). Every draw comes from the run's seeded random.
//
// Extension points: take_run_button() gives it the HUD's run button (held, it runs and holds the virtual
// button `runKey` as the touch controls do); DeadPlayerOnFall() is how a game tells it the character fell
// to its death (health 0, once).
class CharacterMotor : public host::Behaviour {
    HOST_COMPONENT(CharacterMotor, host::Behaviour)
public:
    float move_speed = 5.0f;  // metres per second
    float run_speed = 8.0f;
    std::string joystick_axis = "Joystick";
    std::string fire_key = "Q";
    std::string run_key = "CrossHairRun";
    float fire_interval = 0.25f;  // seconds between shots, scaled time
    int damage = 25;
    float range = 200.0f;
    float eye_height = 1.5f;
    host::Ref<host::Object> muzzle;
    int shootByID = 1;
    int shooterID = 1;
    std::string enemy_tag = "Enemy";
    bool autoplay = false;
    host::Ref<host::Button> healButton;
    host::Ref<host::Button> grenadeButton;
    float healBelow = 0.45f;
    float grenadeReach = 20.0f;  // metres: enemies this near are worth a grenade
    float skill = 1.0f;
    // From this skill on, the autopilot takes cover whenever two live enemies are within crowd_reach.
    static constexpr float crowd_skill = 0.75f;
    static constexpr float crowd_reach = 25.0f;
    std::string objective_tag = "Pickup";  // with no enemy left, autoplay walks to the nearest shown one
    host::Event<host::Object*> onKill;

    // Turns the character to face the point (yaw only) and aims the weapon at it.
    void aim_at(host::Vec3 point);
    void aim_at(const host::Object& target);
    host::Vec3 aim_direction() const { return aim_; }
    // The point last aimed at, or a point straight ahead when none was.
    host::Vec3 aim_point() const;
    host::Vec3 muzzle_position() const;
    // One shot (a pellet per pellet of the weapon), once the fire interval since the last one has passed
    // (scaled time); false, and no shot, while it has not or once the character is dead.
    bool fire();
    bool can_act() const;
    int shots() const { return shots_; }
    // The nearest shown enemy whose health is above 0.
    host::Object* nearest_enemy() const;
    // What autoplay shoots at: the enemy it last shot at while that one is alive and in sight, else the
    // nearest live enemy a shot from the muzzle would reach (no wall or cover between), else the nearest
    // live enemy.
    host::Object* target_enemy() const;
    // The weapon in hand, or null when it fires with its own numbers.
    Weapon* weapon() const;
    bool running() const;
    bool fell_to_death() const { return fell_; }

    void take_run_button(host::Object* button);

    void on_enable() override;
    void on_disable() override;
    void on_frame() override;

    // The HUD's fire button: a tap inside the interval is no shot.
    void Fire() { fire(); }
    void SetAutoplay(bool on) { autoplay = on; }
    // Autoplay at a skill, clamped to 0..1.
    void set_autoplay(bool on, float at_skill);
    // Seconds the autopilot waits before firing at an enemy that has just come into sight.
    float reaction_time() const;
    // The chance the autopilot aims a shot at the head, and its aiming error (metres off the point aimed
    // at, at most) at a distance.
    float head_chance() const;
    float aim_error(float distance) const;
    void DeadPlayerOnFall();

private:
    void play_by_itself(host::Object& target);
    // Live enemies within the distance of the point.
    int enemies_near(host::Vec3 point, float distance) const;
    void hold_run(bool held);
    void step_towards(host::Vec3 goal, float speed);
    void autoplay_move(host::Object& target, bool seen);
    void go_along_grid(host::Vec3 there);
    host::Object* objective() const;

    // Whether a shot at the character would reach it.
    bool in_sight(const host::Object& e) const;
    bool cast_sight(const host::Object& e, host::Vec3 from, host::Vec3 at) const;
    struct SightMemo {
        bool live = false;
        const host::Object* who = nullptr;
        host::Vec3 from, at;
        bool seen = false;
    };
    mutable SightMemo sight_memo_;
    bool in_turn_ = false;

    // Reused by every search, so that a frame allocates nothing.
    mutable std::vector<host::Object*> candidates_;
    mutable std::vector<host::RaycastHit> sight_hits_;
    host::Vec3 aim_{0.0f, 0.0f, 1.0f};
    host::Vec3 aim_point_;
    bool aimed_ = false;
    double next_fire_ = 0.0;
    double next_heal_ = 0.0;
    int shots_ = 0;
    bool fell_ = false;
    bool run_held_ = false;
    host::Ref<host::Object> run_button_;
    host::Ref<host::Object> last_target_;
    bool was_seen_ = false;
    double react_until_ = 0.0;
    double next_strafe_turn_ = 0.0;
    float strafe_dir_ = 1.0f;
    host::Vec3 strafe_anchor_;
    bool anchored_ = false;
    std::vector<host::Vec3> path_;
    std::size_t path_next_ = 0;
    double next_path_ = 0.0;
    bool has_cover_ = false;
    bool crowded_ = false;
    CoverSpot cover_;
    double next_cover_ = 0.0;
};

}  // namespace pkg::shooter
