#pragma once

#include <string>

#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"
#include "host/Sequence.h"
#include "host/math.h"
#include "host/ui.h"

namespace pkg::shooter {

// The HUD's grenade count. The thrower calls UpdateCount whenever its count changes (and when it is
// enabled); this one shows "current/max" in `label`, in red when none is left and in black otherwise.
//
// Extension point: a game derives from it and overrides UpdateCount to dress the label its own way.
class GrenadeCounter : public host::Behaviour {
    HOST_COMPONENT(GrenadeCounter, host::Behaviour)
public:
    host::Ref<host::Text> label;

    virtual void UpdateCount(int current, int max);
};

// Throws grenades: each lands where the character aims (no further than `throw_distance`) and, `fuse`
// seconds of scaled time later, hurts every live character within `radius` of it, the thrower's own
// excepted, by `damage`. The count starts at `max_amount` each time it is enabled.
//
// Extension points: `onCannotThrow` is raised when a throw is asked for while the thrower cannot throw
// (no grenade left, or the character dead or switched off); set_amount (`SetAmount`) sets the count and
// refreshes the counter.
class GrenadeThrower : public host::Behaviour {
    HOST_COMPONENT(GrenadeThrower, host::Behaviour)
public:
    int amount = 3;
    int max_amount = 3;
    int damage = 150;
    float radius = 5.0f;
    float fuse = 1.0f;
    float throw_distance = 20.0f;
    int shootByID = 1;
    int shooterID = 1;
    host::Ref<GrenadeCounter> counter;
    host::Event<> onCannotThrow;

    bool can_throw() const;
    // Throws towards where the character aims; false (and onCannotThrow) when it cannot.
    bool throw_grenade();
    // Throws towards the point (no further than throw_distance along the ground).
    bool throw_at(host::Vec3 point);
    void set_amount(int n);
    int thrown() const { return thrown_; }
    int explosions() const { return explosions_; }
    // Where the last grenade went off.
    host::Vec3 last_blast() const { return last_blast_; }

    void on_enable() override;

    void Throw() { throw_grenade(); }
    void SetAmount(int n) { set_amount(n); }

private:
    host::Sequence Fuse(host::Vec3 at);
    void explode(host::Vec3 at);
    void refresh_counter();

    int thrown_ = 0;
    int explosions_ = 0;
    host::Vec3 last_blast_;
};

}  // namespace pkg::shooter
