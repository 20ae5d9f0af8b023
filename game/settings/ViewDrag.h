#pragma once

#include "host/Component.h"
#include "host/math.h"

namespace game {

// Drags the menu camera sideways with the finger (touch 0) or the mouse ("Mouse0" held, at the pointer),
// within limits around `posOffset.x`, smoothing toward the dragged place. Screen points are pixels of a
// 1920 × 1080 screen.
class ViewDrag : public host::Behaviour {
    HOST_COMPONENT(ViewDrag, host::Behaviour)
public:
    host::Vec3 posOffset;
    float maxlimit = 50.0f;
    float minLimit = -30.0f;
    float smoothTime = 0.3f;
    host::Vec3 dragOrigin;   // the screen point where the drag began
    host::Vec3 cameraStart;  // the camera's position then
    host::Vec3 currentPos;   // the screen point now

    static constexpr float screen_width = 1920.0f;
    static constexpr float screen_height = 1080.0f;
    static constexpr const char* mouse_button = "Mouse0";

    // The camera's place for a drag from `start` to `now` (world x), or false when past the limits.
    bool DragTarget(float start_world_x, float now_world_x, host::Vec3& target) const;

    void on_frame() override;

private:
    host::Vec3 World(host::Vec3 screen) const;
    host::Vec3 velocity_;
    bool dragging_ = false;
};

}  // namespace game
