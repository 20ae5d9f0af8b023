/*
 * Turns a held pointer into a smoothed sideways camera move. Each frame pointer() reads the touch
 * or mouse, on_frame keeps the drag's start, World projects the start and current points, and
 * DragTarget turns their difference into a camera position or refuses it.
 */
#include "game/settings/ViewDrag.h"

#include "host/World.h"
#include "host/camera.h"
#include "host/input.h"

namespace game {

HOST_REGISTER(ViewDrag) {
    r.field<&ViewDrag::posOffset>("posOffset");
    r.field<&ViewDrag::maxlimit>("maxlimit");
    r.field<&ViewDrag::minLimit>("minLimit");
    r.field<&ViewDrag::smoothTime>("smoothTime").range(0.0001, 1000.0);
    r.state<&ViewDrag::dragOrigin>("dragOrigin");
    r.state<&ViewDrag::cameraStart>("cameraStart");
    r.state<&ViewDrag::currentPos>("currentPos");
}

namespace {

// The finger's or mouse's screen point, and whether it is down.
bool pointer(host::Vec3& at, bool& went_down) {
    const host::InputService& in = host::input();
    // A finished or cancelled touch does not count as down, and control falls through to the
    // mouse.
    if (const host::Touch* t = in.touch(0);
        t && t->phase != host::Touch::Phase::Ended && t->phase != host::Touch::Phase::Canceled) {
        at = {t->position.x, t->position.y, 0.0f};
        went_down = t->phase == host::Touch::Phase::Began;
        return true;
    }
    if (in.key(ViewDrag::mouse_button)) {
        at = {in.pointer_position().x, in.pointer_position().y, 0.0f};
        went_down = in.key_down(ViewDrag::mouse_button);
        return true;
    }
    return false;
}

}  // namespace

// A point of the screen at the depth of the camera's height, as the main camera (else this object's
// camera) sees it.
host::Vec3 ViewDrag::World(host::Vec3 screen) const {
    const host::Camera* cam = host::Camera::main();
    if (!cam) cam = object().get_component<host::Camera>();
    const float depth = transform().position().y;
    // With no camera at all, raw pixels stand in for world units.
    if (!cam) return {screen.x, screen.y, depth};
    // Pixels become fractions of the screen: x 960 of 1920 gives 0.5.
    return cam->viewport_to_world({screen.x / screen_width, screen.y / screen_height, depth});
}

bool ViewDrag::DragTarget(float start_world_x, float now_world_x, host::Vec3& target) const {
    const float x = cameraStart.x + (now_world_x - start_world_x);
    // Each limit is added to x, so their signs work in reverse: with posOffset.x 0 and limits -30
    // and 50, x must lie strictly between -50 and 30.
    if (!(posOffset.x > x + minLimit && posOffset.x < x + maxlimit)) return false;
    target = {x, posOffset.y, posOffset.z};
    return true;
}

void ViewDrag::on_frame() {
    host::Vec3 at;
    bool went_down = false;
    if (!pointer(at, went_down)) {
        dragging_ = false;
        return;
    }
    // The dragging_ test also starts a drag when the pointer is already held but its first press
    // was not seen.
    if (went_down || !dragging_) {
        dragOrigin = at;
        cameraStart = transform().position();
        dragging_ = true;
    }
    currentPos = at;
    host::Vec3 target;
    // Both points are projected through the camera as it stands now, so its own sideways movement
    // cancels out of the difference. When the target is refused the camera stays where it is, not
    // at the limit.
    if (DragTarget(World(dragOrigin).x, World(currentPos).x, target))
        transform().set_position(host::smooth_damp(transform().position(), target, velocity_, smoothTime,
                                                   1e9f, host::time::delta()));
}

}  // namespace game
