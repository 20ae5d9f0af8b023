/*
 * Shoots a hook along the camera's centre line and, over the following frames, carries the player
 * to the hit point or tugs an object toward the player. ShootHook casts the rays and raises
 * isGrappling or isPulling; on_frame advances whichever is set, using reel to move the hook,
 * impact to play the effect and rest to hang the hook back on the hand. Both modes share
 * hookPoint, so when one shot starts both, the pull's point replaces the grapple's.
 */
#include "game/street/GrapplingHook.h"

#include "game/common/refuse.h"
#include "game/street/street_common.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/camera.h"
#include "host/physics.h"
#include "host/ui.h"

namespace game {

HOST_REGISTER(GrapplingHook) {
    r.field<&GrapplingHook::camera>("camera");
    r.field<&GrapplingHook::lineRenderer>("lineRenderer");
    r.field<&GrapplingHook::rb>("rb");
    r.field<&GrapplingHook::grapplingHook>("grapplingHook");
    r.field<&GrapplingHook::arm>("arm");
    r.field<&GrapplingHook::hand>("hand");
    r.field<&GrapplingHook::grapplingHookEndPoint>("grapplingHookEndPoint");
    r.field<&GrapplingHook::handPos>("handPos");
    r.field<&GrapplingHook::playerBody>("playerBody");
    r.field<&GrapplingHook::grappleLayer>("grappleLayer");
    r.field<&GrapplingHook::pullLayer>("pullLayer");
    r.field<&GrapplingHook::maxGrappleDistance>("maxGrappleDistance").range(0.0, 100000.0);
    // A hook that does not move would never arrive.
    r.field<&GrapplingHook::hookSpeed>("hookSpeed").range(0.001, 100000.0);
    r.field<&GrapplingHook::offset>("offset");
    r.field<&GrapplingHook::affectCurve>("affectCurve");
    r.state<&GrapplingHook::isShooting>("isShooting");
    r.state<&GrapplingHook::isGrappling>("isGrappling");
    r.state<&GrapplingHook::isPulling>("isPulling");
    r.state<&GrapplingHook::isMovingBack>("isMovingBack");
    r.state<&GrapplingHook::once>("once");
    r.state<&GrapplingHook::hookPoint>("hookPoint");
    r.state<&GrapplingHook::hookPos>("hookPos");
    r.state<&GrapplingHook::hookRot>("hookRot");
    r.state<&GrapplingHook::pullObj>("pullObj");
    r.field<&GrapplingHook::hit>("hit");
    r.op<&GrapplingHook::ShootHook>("ShootHook");
}

void GrapplingHook::on_first_frame() {
    if (const host::Object* h = grapplingHook.get()) {
        // Stored before a shot detaches the hook, because rest and on_frame restore this local
        // pose on the hand.
        hookPos = h->transform().local_position();
        hookRot = h->transform().local_euler();
    }
}

void GrapplingHook::show_arm(bool shown) {
    if (host::Object* a = arm.get()) a->set_shown(shown);
    if (host::Object* h = hand.get()) h->set_shown(shown);
}

void GrapplingHook::launch(host::Vec3 point) {
    // Lets impact play its effect again for this shot.
    once = false;
    hookPoint = point;
    if (host::Object* h = grapplingHook.get()) {
        // Detached so the moving hand does not drag it along. Left on the hand, it would also be
        // snapped back to its rest pose by on_frame each frame.
        h->set_parent(nullptr);
        h->transform().look_at(point);
    }
    show_arm(true);
}

void GrapplingHook::ShootHook() {
    if (isShooting || isGrappling || isPulling) return;
    const host::Camera* cam = camera.get();
    if (!cam || !grapplingHook) {
        refuse("GrapplingHook: no camera or hook on ", object().path());
        return;
    }
    isShooting = true;
    const host::Ray ray = cam->viewport_point_to_ray({0.5f, 0.5f});
    host::RaycastHit h;
    if (host::physics().raycast(ray.origin, ray.direction, maxGrappleDistance, layer_mask(grappleLayer), h)) {
        launch(h.point);
        isGrappling = true;
    }
    if (host::physics().raycast(ray.origin, ray.direction, maxGrappleDistance, layer_mask(pullLayer), h)) {
        launch(h.point);
        isPulling = true;
        // Remembered because the force is applied only when the hook arrives, frames later;
        // on_frame checks again that the object is still there.
        pullObj = &h.collider->object();
    }
    isShooting = false;
}

bool GrapplingHook::reel(float dt) {
    host::Object* h = grapplingHook.get();
    // A missing hook counts as arrived, so a running grapple or pull can still finish and clear
    // its flag.
    if (!h) return true;
    host::Transform& t = h->transform();
    // Covers a share of the remaining distance: at hookSpeed 10 and 0.02 s it is 0.2, so 20 units
    // shrink to 16, then 12.8. The clamp stops a long frame from overshooting: 0.15 s gives 1.5,
    // cut to 1. Since the steps keep shrinking, arrival is judged by a threshold.
    t.set_position(host::lerp(t.position(), hookPoint, host::clamp01(hookSpeed * dt)));
    return host::distance(t.position(), hookPoint) < arrive_distance;
}

void GrapplingHook::impact() {
    // During a grapple on_frame calls this every frame while the player is drawn in; the flag
    // limits the effect to one play per shot.
    if (once) return;
    if (host::ParticleSystem* p = hit.get()) {
        p->transform().set_position(hookPoint);
        p->play();
    }
    once = true;
}

void GrapplingHook::rest() {
    if (host::Object* h = grapplingHook.get(); h && handPos) {
        // Attached first, because the local position and angles below are relative to the hand.
        h->set_parent(handPos.get(), false);
        h->transform().set_local_position(hookPos);
        h->transform().set_local_euler(hookRot);
    }
    show_arm(false);
}

void GrapplingHook::on_frame() {
    // Holds a resting hook in its stored pose. In flight it has no parent, so this is skipped.
    if (host::Object* h = grapplingHook.get(); h && handPos && h->parent() == handPos.get()) {
        h->transform().set_local_position(hookPos);
        h->transform().set_local_euler(hookRot);
    }
    const float dt = host::time::delta();
    if (isGrappling) {
        set_player_bool("IsFlying", true);
        if (reel(dt)) {
            impact();
            // Kinematic while the player is carried, so gravity and other forces do not disturb
            // the interpolated path; undone on landing.
            if (host::Rigidbody* body = rb.get()) body->is_kinematic = true;
            // With hookPoint (10, 8, 0) and offset (0, 1, 0) the player heads for (10, 7, 0).
            const host::Vec3 stop = hookPoint - offset;
            // Stays true without a playerBody, so the grapple ends as soon as the hook arrives.
            bool landed = true;
            if (host::Object* p = playerBody.get()) {
                host::Transform& t = p->transform();
                // Half the hook's rate: at hookSpeed 10 and 0.02 s the player covers 0.1 of the
                // remaining distance per frame.
                t.set_position(host::lerp(t.position(), stop, host::clamp01(hookSpeed * 0.5f * dt)));
                landed = host::distance(t.position(), stop) < arrive_distance;
            }
            if (landed) {
                if (host::Rigidbody* body = rb.get()) body->is_kinematic = false;
                isGrappling = false;
                rest();
                set_player_bool("IsFlying", false);
                set_player_bool("IsStretching", false);
            }
        }
    }
    if (isPulling) {
        set_player_bool("IsPulling", true);
        if (reel(dt)) {
            impact();
            rest();
            // Cleared on arrival, so the force below is applied once per shot.
            isPulling = false;
            // The force is the vector from object to player times 75, not normalized, so distant
            // objects are pulled harder: 4 units apart gives 300, 8 gives 600.
            const host::Object* o = pullObj.get();
            const host::Object* p = playerBody.get();
            // An object without a body cannot be pulled; the hook comes back all the same.
            if (auto* body = o ? o->get_component<host::Rigidbody>() : nullptr; body && p)
                body->add_force((p->transform().position() - o->transform().position()) * 75.0f);
            set_player_bool("IsPulling", false);
            set_player_bool("IsStretching", false);
        }
    }
}

}  // namespace game
