/*
 * Pushes bodies in three ways: a ray cast on request, a collision with the player, and a trigger
 * volume on the foot. The ray needs a KickableObject and reports back to it; the other two go by
 * the "Human" tag and report to nobody.
 */
#include "game/street/PlayerKickController.h"

#include "host/animation.h"
#include "host/log.h"
#include "host/physics.h"

namespace game {

HOST_REGISTER(KickableObject) {
    r.field<&KickableObject::onKick>("onKick");
    r.state<&KickableObject::kicks_>("kicks");
}

HOST_REGISTER(PlayerKickController) {
    r.field<&PlayerKickController::kickForce>("kickForce");
    r.op<&PlayerKickController::Kick>("Kick");
}

HOST_REGISTER(OnKick) {}

void KickableObject::kicked() {
    // Counted before the event, so a listener that reads kicks() already sees this kick.
    ++kicks_;
    onKick.raise();
}

namespace {
host::Rigidbody* body_of(host::Object& o) {
    return o.get_component<host::Rigidbody>();
}
}  // namespace

void PlayerKickController::Kick() {
    host::Animator* anim = object().get_component_in_children<host::Animator>();
    if (anim) anim->set_trigger("Kick");
    const host::Vec3 forward = transform().forward();
    host::RaycastHit hit;
    if (host::physics().raycast(transform().position() + host::Vec3{0.0f, kick_height, 0.0f}, forward, reach,
                                host::default_raycast_layers, hit)) {
        host::Object& o = hit.collider->object();
        auto* kickable = o.get_component<KickableObject>();
        // Both components must sit on the object that was hit. A marked object without a body is
        // neither pushed nor counted.
        if (host::Rigidbody* body = body_of(o); kickable && body) {
            host::log("Kick");
            body->add_force(forward * kickForce);
            kickable->kicked();
        }
    }
    // Set on a hit and on a miss alike, within the same call as the "Kick" trigger.
    if (anim) anim->set_trigger("Loco");
}

void PlayerKickController::on_collision_enter(host::Collision& c) {
    if (!c.object || !c.object->compare_tag("Human")) return;
    if (host::Rigidbody* body = body_of(*c.object)) body->add_force(transform().forward() * kickForce);
}

void OnKick::on_trigger_enter(host::Collider& other) {
    host::Object& o = other.object();
    if (!o.compare_tag("Human")) return;
    host::log("Kick");
    // The tag is read from the touched collider's object, but the push goes to the body that
    // collider is attached to, which may be on another object.
    if (host::Rigidbody* body = other.attached_body()) body->add_force(transform().right() * force);
}

}  // namespace game
