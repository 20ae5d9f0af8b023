#pragma once

// Cameras render nothing here; they answer the geometric questions game code asks of them. A camera
// looks along its object's +Z. Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the
// top right.

#include "host/Component.h"
#include "host/math.h"

namespace host {

class Camera : public Component {
    HOST_COMPONENT(Camera, Component)
public:
    float field_of_view = 60.0f;  // vertical, degrees
    // Width over height; the game plays in landscape, so 16:9 unless the scene says otherwise.
    float aspect = 16.0f / 9.0f;
    float near_clip = 0.3f;
    float far_clip = 1000.0f;

    // The first enabled camera on a shown object tagged "MainCamera"; null when there is none.
    static Camera* main();

    Mat4 view_matrix() const;
    Mat4 projection_matrix() const;

    // From the near plane through the viewport point.
    Ray viewport_point_to_ray(Vec2 viewport) const;
    // x, y in viewport coordinates; z is the depth in front of the camera in world units (negative
    // behind it).
    Vec3 world_to_viewport(Vec3 world) const;
    Vec3 viewport_to_world(Vec3 viewport) const;
    // Whether the box is at least partly inside the view volume (conservative near the frustum's edges).
    bool is_visible(const Bounds& b) const;
};

}  // namespace host
