#pragma once

namespace host {
class Collider;
}

namespace pkg::shooter {

class AIShooter;
class HealthBar;
class HealthController;
class Projectile;

// The match rules a game lays over the package. The package calls them at fixed points; the defaults
// do nothing, so the package fights on its own when no game installs rules.
class CombatRules {
public:
    virtual ~CombatRules() = default;
    // A character has just been marked dead; its death event is raised after this returns, so that
    // listeners of the event see what the rule counted.
    virtual void on_death(HealthController& /*dead*/) {}
    // A projectile met a collider; the damage is applied after this returns.
    virtual void on_projectile_hit(Projectile& /*projectile*/, host::Collider& /*hit*/) {}
    // A bot is about to fire: the identity its shot carries, which starts as the bot's own shootByID and
    // shooterID. Asked at every shot, so that a bot whose place in its team is set after its copy was
    // made fires as that member.
    virtual void on_bot_fire(AIShooter& /*bot*/, int& /*shoot_by_id*/, int& /*shooter_id*/) {}
    // The HUD health hook: a HealthBar is refreshing for a character, and `fill` is what it is about to
    // show (health over the maximum, 0..1). The game may show another scale and act on what it sees (a
    // player down to its last points respawns); the bar clamps what the hook leaves.
    virtual void on_hud_health(HealthBar& /*hud*/, HealthController& /*health*/, float& /*fill*/) {}
};

// The rules in force for every run. The game installs its own once, at start-up; null restores the
// defaults. Rules hold no state of a run.
void install_rules(CombatRules* rules);
CombatRules& rules();

}  // namespace pkg::shooter
