/*
 * Reads the player's controls on demand and answers stretch requests once a frame. The three
 * queries look up the configured names at each call and store nothing, while on_frame() takes the
 * hub's request and fires the left arm, then the right.
 */
#include "packages/tpkit/ThirdPersonInput.h"

#include <algorithm>

#include "host/Shared.h"
#include "host/input.h"
#include "packages/tpkit/Grappler.h"
#include "packages/vehicle/ControlHub.h"

namespace pkg::tpkit {

HOST_REGISTER(ThirdPersonInput) {
    r.field<&ThirdPersonInput::move_axis>("moveAxis");
    r.field<&ThirdPersonInput::aim_button>("aimButton");
    r.field<&ThirdPersonInput::sprint_button>("sprintButton");
    r.field<&ThirdPersonInput::leftHook>("leftHook");
    r.field<&ThirdPersonInput::rightHook>("rightHook");
    r.state<&ThirdPersonInput::stretches_>("stretches");
}

namespace {
void shoot(const host::Ref<host::Object>& arm) {
    const host::Object* o = arm.get();
    if (!o) return;
    // Gathered first: a hook's shot may add or remove components.
    std::vector<host::Ref<host::Component>> hooks;
    for (const auto& c : o->components())
        if (dynamic_cast<Grappler*>(c.get())) hooks.emplace_back(c.get());
    // Each reference is resolved again just before its shot, since an earlier hook may have
    // removed this one; inactive hooks are skipped.
    for (const auto& h : hooks)
        if (host::Component* c = h.get(); c && c->is_active()) dynamic_cast<Grappler*>(c)->ShootHook();
}
}  // namespace

void ThirdPersonInput::on_frame() {
    // Asked every frame; the hub fills its slot when it is created, so no scene search.
    pkg::vehicle::ControlHub* hub = host::shared(pkg::vehicle::ControlHub::instance, host::Fallback::none);
    if (!hub || !hub->stretch_requested()) return;
    // Cleared before shooting, so a request made during the shots is kept for a later frame.
    hub->clear_stretch();
    ++stretches_;
    shoot(leftHook);
    shoot(rightHook);
}

host::Vec2 ThirdPersonInput::move() const {
    const host::Vec2 v = host::input().axis2(move_axis);
    // Each axis is limited separately: (1.5, 1) becomes (1, 1), so a diagonal can be longer than
    // 1.
    return {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
}

bool ThirdPersonInput::aim() const {
    return host::input().button(aim_button);
}

bool ThirdPersonInput::sprint() const {
    return host::input().button(sprint_button);
}

}  // namespace pkg::tpkit
