#pragma once

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/math.h"

namespace host {
class LineDrawer;
}

namespace game {

class GrapplingHook;

// A damped spring value, stepped explicitly (semi-implicit Euler).
struct Spring {
    HOST_RECORD_DECL
    float strength = 0.0f;
    float damper = 0.0f;
    float target = 0.0f;
    float velocity = 0.0f;
    float value = 0.0f;

    void Advance(float deltaTime) {
        velocity += (strength * (target - value) - velocity * damper) * deltaTime;
        value += velocity * deltaTime;
    }
    void Reset() {
        value = 0.0f;
        velocity = 0.0f;
    }
    void SetValue(float v) { value = v; }
    void SetTarget(float t) { target = t; }
    void SetDamper(float d) { damper = d; }
    void SetStrength(float s) { strength = s; }
    void SetVelocity(float v) { velocity = v; }
    float Value() const { return value; }
};

// Draws the rope of a flying hook after every frame's updates: `quality` + 1 points from the hand to
// where the rope has got to, waving with a spring that settles from its start kick. No points at rest.
class GrapplingRope : public host::Behaviour {
    HOST_COMPONENT(GrapplingRope, host::Behaviour)
public:
    Spring spring;
    host::Ref<host::LineDrawer> lr;
    host::Vec3 currentGrapplePosition;
    host::Ref<GrapplingHook> grapplingHook;
    int quality = 20;
    float damper = 14.0f;
    float strength = 800.0f;
    float velocity = 15.0f;
    float waveCount = 3.0f;
    float waveHeight = 1.0f;
    host::Curve affectCurve;

    void on_create() override;
    void on_late_frame() override;

private:
    // Below 1 the rope is one segment.
    int segments() const { return quality < 1 ? 1 : quality; }
};

}  // namespace game
