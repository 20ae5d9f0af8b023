#pragma once

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/math.h"
#include "packages/tpkit/Grappler.h"

namespace host {
class Camera;
class LineDrawer;
class ParticleSystem;
class Rigidbody;
}  // namespace host

namespace game {

// One arm's grappling hook. A shot along the aiming camera's centre line that meets a grapple surface
// flies the player there (the hook first, then the body, stopping `offset` short of the point); one that
// meets a pullable object pulls it to the player. Both can start from one shot; a shot is refused while
// either runs. The hook counts as arrived closer than 0.75 to its point.
class GrapplingHook : public host::Behaviour, public pkg::tpkit::Grappler {
    HOST_COMPONENT(GrapplingHook, host::Behaviour)
public:
    static constexpr float arrive_distance = 0.75f;

    host::Ref<host::Camera> camera;
    host::Ref<host::LineDrawer> lineRenderer;
    host::Ref<host::Rigidbody> rb;
    host::Ref<host::Object> grapplingHook;
    host::Ref<host::Object> arm;
    host::Ref<host::Object> hand;
    host::Ref<host::Object> grapplingHookEndPoint;
    host::Ref<host::Object> handPos;
    host::Ref<host::Object> playerBody;
    int grappleLayer = 0;
    int pullLayer = 0;
    float maxGrappleDistance = 100.0f;
    float hookSpeed = 10.0f;
    host::Vec3 offset;
    host::Curve affectCurve;
    bool isShooting = false;
    bool isGrappling = false;
    bool isPulling = false;
    bool isMovingBack = false;
    bool once = false;
    host::Vec3 hookPoint;
    host::Vec3 hookPos;
    host::Vec3 hookRot;
    host::Ref<host::Object> pullObj;
    host::Ref<host::ParticleSystem> hit;

    void ShootHook() override;
    bool IsGrappling() const { return isGrappling; }
    host::Vec3 GetGrapplePoint() const { return hookPoint; }

    void on_first_frame() override;
    void on_frame() override;

private:
    void launch(host::Vec3 point);
    // Moves the hook toward its point; true once it has arrived.
    bool reel(float dt);
    void impact();
    void rest();
    void show_arm(bool shown);
};

}  // namespace game
