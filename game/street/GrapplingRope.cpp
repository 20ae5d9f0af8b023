/*
 * Draws the rope from the hook's state once per late frame. While the hook is not grappling, the
 * rope's tip is pinned to the hand, the spring is cleared and the line is emptied. While it is,
 * the spring is stepped, the tip moves towards the grapple point and every point of the line is
 * rewritten. The line's own point count tells the two phases apart: zero points while grappling
 * means the flight has just begun.
 */
#include "game/street/GrapplingRope.h"

#include <cmath>
#include <numbers>

#include "game/street/GrapplingHook.h"
#include "host/World.h"
#include "host/ui.h"

namespace game {

HOST_RECORD(Spring) {
    r.field<&Spring::strength>("strength");
    r.field<&Spring::damper>("damper");
    r.field<&Spring::target>("target");
    r.field<&Spring::velocity>("velocity");
    r.field<&Spring::value>("value");
}

HOST_REGISTER(GrapplingRope) {
    r.state<&GrapplingRope::spring>("spring");
    r.field<&GrapplingRope::lr>("lr");
    r.state<&GrapplingRope::currentGrapplePosition>("currentGrapplePosition");
    r.field<&GrapplingRope::grapplingHook>("grapplingHook");
    r.field<&GrapplingRope::quality>("quality").range(0, 10000);
    r.field<&GrapplingRope::damper>("damper");
    r.field<&GrapplingRope::strength>("strength");
    r.field<&GrapplingRope::velocity>("velocity");
    r.field<&GrapplingRope::waveCount>("waveCount");
    r.field<&GrapplingRope::waveHeight>("waveHeight");
    r.field<&GrapplingRope::affectCurve>("affectCurve");
}

void GrapplingRope::on_create() {
    spring = Spring{};
    spring.SetTarget(0.0f);
}

void GrapplingRope::on_late_frame() {
    const GrapplingHook* hook = grapplingHook.get();
    host::LineDrawer* line = lr.get();
    if (!hook || !line) return;
    const host::Object* handObj = hook->handPos.get();
    const host::Vec3 from = handObj ? handObj->transform().position() : hook->transform().position();
    if (!hook->IsGrappling()) {
        // Pinning the tip here makes the next flight grow out of the hand instead of from where
        // the last one ended.
        currentGrapplePosition = from;
        spring.Reset();
        if (line->point_count() > 0) line->set_point_count(0);
        return;
    }
    const int n = segments();
    // The kick is given only on a flight's first frame. Repeated every frame, it would hold the
    // spring's velocity up and the wave would not settle; left out, value and target would both be
    // 0 and the rope would stay straight.
    if (line->point_count() == 0) {
        spring.SetVelocity(velocity);
        line->set_point_count(n + 1);
    } else if (line->point_count() != n + 1) {
        line->set_point_count(n + 1);  // quality changed during a flight
    }
    spring.SetDamper(damper);
    spring.SetStrength(strength);
    const float dt = host::time::delta();
    spring.Advance(dt);
    const host::Vec3 point = hook->GetGrapplePoint();
    // look_rotation of a zero vector is the identity: a hook at the hand waves straight up.
    const host::Vec3 up = host::look_rotation(point - from) * host::Vec3::up();
    // Covers a share of the remaining distance: at dt 0.02 that is 0.24 of it. From dt 1/12
    // upwards the clamp gives 1, so a long frame lands on the point and does not overshoot.
    currentGrapplePosition = host::lerp(currentGrapplePosition, point, host::clamp01(dt * 12.0f));
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // At t = 0 the sine is 0, so the rope stays attached to the hand. With waveCount 3, the
        // middle (t = 0.5) gives sin(1.5 pi) = -1, a full swing against `up`, scaled by the spring
        // and the curve.
        const float wave = waveHeight * std::sin(t * waveCount * std::numbers::pi_v<float>) * spring.value *
                           affectCurve.evaluate(t);
        line->set_point(i, from + (currentGrapplePosition - from) * host::clamp01(t) + up * wave);
    }
}

}  // namespace game
