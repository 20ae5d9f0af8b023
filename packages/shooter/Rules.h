#pragma once

namespace host {
class Collider;
}

namespace pkg::shooter {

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
};

// The rules in force for every run. The game installs its own once, at start-up; null restores the
// defaults. Rules hold no state of a run.
void install_rules(CombatRules* rules);
CombatRules& rules();

}  // namespace pkg::shooter
