#pragma once

// Walkable surfaces, paths and agents.
//
// A NavSurface is a flat walkable area at height min.y, from min to max in x and z (world coordinates),
// cut into square cells; the cells that the `blocked` boxes cover (in x and z) are not walkable. With no
// surface in the scene, everywhere is walkable and every path is a straight line. The height of a point
// does not decide whether it is walkable; where surfaces overlap, the one nearest in height is used.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/Component.h"
#include "host/World.h"
#include "host/math.h"

namespace host {

struct NavArea {
    Vec3 center;
    Vec3 size = Vec3::one();
    HOST_RECORD_DECL
};

class NavSurface : public Component {
    HOST_COMPONENT(NavSurface, Component)
public:
    float cell_size = 0.5f;
    Vec3 min{-50.0f, 0.0f, -50.0f};
    Vec3 max{50.0f, 0.0f, 50.0f};
    std::vector<NavArea> blocked;

    // Call after changing the fields at run time.
    void rebuild();

    void on_enable() override;
    void on_disable() override;
};

// Moves its object along a path to a destination, each frame after the frame calls, in scaled time.
class NavAgent : public Component {
    HOST_COMPONENT(NavAgent, Component)
public:
    float speed = 3.5f;
    float angular_speed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stopping_distance = 0.0f;
    float radius = 0.5f;
    bool auto_braking = true;  // slows down on the way to the last corner
    bool update_rotation = true;

    // The path is worked out after the next frame's calls: until then path_pending() is true, and a path
    // the agent already follows stays in use. The destination goes to the nearest walkable point.
    bool set_destination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool path_pending() const { return pending_; }
    bool has_path() const { return has_path_; }
    bool is_stopped() const { return stopped_; }
    // A stopped agent keeps its path and stands still.
    void set_is_stopped(bool s);
    // Along the path from the agent; 0 without a path.
    float remaining_distance() const;
    Vec3 velocity() const { return velocity_; }
    // The corner it is heading for (its own position without a path).
    Vec3 steering_target() const;
    const std::vector<Vec3>& corners() const { return corners_; }
    void reset_path();
    // Places the agent and drops its path.
    bool warp(Vec3 position);

    void on_enable() override;

    // Read-outs for the runner (`destination`, `pathPending`, `hasPath`, `isStopped`,
    // `remainingDistance`, `velocity`), as the agent last changed; scene data may not set them.
    static constexpr auto destination_member() { return &NavAgent::destination_readout_; }
    static constexpr auto velocity_member() { return &NavAgent::velocity_readout_; }
    static constexpr auto remaining_distance_member() { return &NavAgent::remaining_readout_; }
    static constexpr auto path_pending_member() { return &NavAgent::pending_readout_; }
    static constexpr auto has_path_member() { return &NavAgent::has_path_readout_; }
    static constexpr auto is_stopped_member() { return &NavAgent::stopped_readout_; }

private:
    friend class NavigationService;
    void advance(float dt);
    void advance_path(float dt);
    // The read-outs follow the state (a copy takes them, not the state itself).
    void note_state();
    Vec3 destination_readout_;
    Vec3 velocity_readout_;
    float remaining_readout_ = 0.0f;
    bool pending_readout_ = false;
    bool has_path_readout_ = false;
    bool stopped_readout_ = false;

    Vec3 destination_;
    std::vector<Vec3> corners_;
    std::vector<Vec3> planned_;  // the next path is worked out here, then swapped in
    std::size_t next_ = 1;
    std::int64_t requested_frame_ = 0;
    Vec3 velocity_;
    float current_speed_ = 0.0f;
    bool pending_ = false;
    bool has_path_ = false;
    bool stopped_ = false;
};

class NavigationService : public Service {
public:
    NavigationService();
    ~NavigationService() override;

    // Corners from `from` to `to`, both on the walkable surface; false and no corners when no path joins
    // them.
    bool calculate_path(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
    // The nearest walkable point within max_distance.
    bool sample_position(Vec3 p, float max_distance, Vec3& out);
    bool is_walkable(Vec3 p);
    // Whether any active surface is there to walk on.
    bool has_surface();

    void after_frame(double dt, double unscaled_dt) override;

    // Used by the components.
    void attach(World& w);
    void surfaces_changed();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The current run's navigation.
inline NavigationService& navigation() {
    return World::current().ensure_service<NavigationService>();
}

}  // namespace host
