/*
 * Aims the player's two hooks from the centre of the view and shows the get-in button near a
 * vehicle handle. Each frame a ray from the main camera decides whether the dot is visible.
 * Stretching casts a separate ray from `camera`, turns the player, then fires the hooks.
 */
#include "game/street/ControllerReference.h"

#include <vector>

#include "game/street/GrapplingHook.h"
#include "game/street/street_common.h"
#include "host/camera.h"
#include "host/physics.h"
#include "host/ui.h"
#include "packages/vehicle/ControlHub.h"

namespace game {

HOST_REGISTER(ControllerReference) {
    r.field<&ControllerReference::leftHand>("leftHand");
    r.field<&ControllerReference::rightHand>("rightHand");
    r.field<&ControllerReference::camera>("camera");
    r.field<&ControllerReference::dot>("dot");
    r.op<&ControllerReference::Stretching>("Stretching");
}

namespace {

// The main camera as the engine names it (the first enabled camera on an object tagged "MainCamera"),
// found with a kept list: this runs every frame, and a steady frame allocates nothing.
const host::Camera* main_camera() {
    static thread_local std::vector<host::Object*> tagged;
    // Clearing drops last call's pointers, whose objects may be gone by now, but keeps the
    // capacity for reuse.
    tagged.clear();
    host::World::current().find_all_with_tag("MainCamera", tagged);
    for (const host::Object* o : tagged)
        for (const auto& c : o->components())
            if (c->class_info().is_a(host::Camera::static_class()) && c->enabled() && !c->removed())
                return static_cast<const host::Camera*>(c.get());
    return nullptr;
}

}  // namespace

void ControllerReference::on_frame() {
    // Comes before the early return, so the stretch input is cleared even in a frame without a dot
    // or main camera.
    if (pkg::vehicle::ControlHub* h = hub()) h->clear_stretch();
    host::Image* d = dot.get();
    const host::Camera* main = main_camera();
    if (!d || !main) return;
    // Viewport coordinates run from 0 to 1, so 0.5, 0.5 is the centre at any resolution.
    const host::Ray ray = main->viewport_point_to_ray({0.5f, 0.5f});
    host::RaycastHit hit;
    // The ray result is the visibility itself, so a miss hides the dot. The mask 22 is 2 + 4 + 16,
    // the bits of layers 1, 2 and 4.
    d->object().set_shown(host::physics().raycast(ray.origin, ray.direction, dot_range, dot_mask, hit));
}

void ControllerReference::Stretching() {
    if (const host::Camera* cam = camera.get()) {
        const host::Ray ray = cam->viewport_point_to_ray({0.5f, 0.5f});
        host::RaycastHit hit;
        // A miss leaves the player facing where it was.
        if (host::physics().raycast(ray.origin, ray.direction, stretch_range, host::all_layers, hit)) {
            host::Vec3 to = hit.point - transform().position();
            to.y = 0.0f;
            // A point straight above or below leaves almost no horizontal vector to normalize, so
            // the heading is kept.
            if (host::sqr_length(to) > 1e-8f)
                transform().set_rotation(host::look_rotation(host::normalized(to)));
        }
    }
    // Both hooks are asked whether or not the ray above hit. Each aims with its own camera and
    // ignores the call while busy, so one may fire while the other is still in flight.
    if (GrapplingHook* l = leftHand.get()) l->ShootHook();
    if (GrapplingHook* r = rightHand.get()) r->ShootHook();
}

void ControllerReference::on_trigger_enter(host::Collider& other) {
    if (!other.object().compare_tag("HandleTrigger")) return;
    if (pkg::vehicle::ControlHub* h = hub())
        if (host::Object* b = h->getInButton.get()) b->set_shown(true);
}

void ControllerReference::on_trigger_exit(host::Collider& other) {
    if (!other.object().compare_tag("HandleTrigger")) return;
    if (pkg::vehicle::ControlHub* h = hub())
        if (host::Object* b = h->getInButton.get()) b->set_shown(false);
}

}  // namespace game
