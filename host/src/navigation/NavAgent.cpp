/*
 * Walks an object along a planned list of corners. Setting a destination only records a request;
 * advance() plans it through NavigationService on a later frame, then moves, turns and reports the
 * object to physics. Corner 0 is where the path began, so next_ starts at 1 and points at the
 * corner being approached. State changes end in note_state(), which copies the live values into
 * the readout fields.
 */
#include <cmath>

#include "host/navigation.h"
#include "host/physics.h"

namespace host {

namespace {
// Closer than this to the end of its path (beyond the stopping distance) counts as arrived.
constexpr float arrive_epsilon = 1e-4f;
}  // namespace

void NavAgent::on_enable() {
    // Path room made when the agent comes in, so that an agent copied in mid-match plans without growing.
    corners_.reserve(32);
    planned_.reserve(32);
    world().ensure_service<NavigationService>().attach(world());
    note_state();
}

void NavAgent::note_state() {
    destination_readout_ = destination_;
    velocity_readout_ = velocity_;
    remaining_readout_ = remaining_distance();
    pending_readout_ = pending_;
    has_path_readout_ = has_path_;
    stopped_readout_ = stopped_;
}

// An agent with a path keeps following it while the new request waits.
bool NavAgent::set_destination(Vec3 target) {
    world().ensure_service<NavigationService>().attach(world());
    // The same destination again keeps the path, so calling this every frame does not hold it pending.
    if (!pending_ && has_path_ && distance(target, destination_) < 1e-3f) return true;
    destination_ = target;
    // A request already waiting keeps its original frame and only changes target, so a target that
    // moves every frame can't postpone planning forever.
    if (!pending_) {
        pending_ = true;
        requested_frame_ = world().frame();
    }
    note_state();
    return true;
}

// Stopping keeps the path, so clearing the flag resumes it, accelerating again from rest.
void NavAgent::set_is_stopped(bool s) {
    stopped_ = s;
    if (s) {
        velocity_ = Vec3{};
        current_speed_ = 0.0f;
    }
    note_state();
}

// Measured along the path from the actual position: to the next corner, then corner to corner.
// Without a path it is 0, so check for a path before reading 0 as arrival.
float NavAgent::remaining_distance() const {
    if (!has_path_) return 0.0f;
    float d = 0.0f;
    Vec3 p = transform().position();
    for (std::size_t i = next_; i < corners_.size(); ++i) {
        d += distance(p, corners_[i]);
        p = corners_[i];
    }
    return d;
}

Vec3 NavAgent::steering_target() const {
    if (!has_path_ || next_ >= corners_.size()) return transform().position();
    return corners_[next_];
}

void NavAgent::reset_path() {
    corners_.clear();
    next_ = 1;
    has_path_ = false;
    pending_ = false;
    velocity_ = Vec3{};
    current_speed_ = 0.0f;
    note_state();
}

// The path is dropped before the move, since its corners lead from the old position.
bool NavAgent::warp(Vec3 position) {
    reset_path();
    transform().set_position(position);
    return true;
}

void NavAgent::advance(float dt) {
    advance_path(dt);
    note_state();
}

void NavAgent::advance_path(float dt) {
    NavigationService& nav = world().ensure_service<NavigationService>();
    // A path asked for in this frame waits for the next one: path_pending() lasts at least a frame.
    if (pending_ && requested_frame_ < world().frame()) {
        pending_ = false;
        Vec3 from, to;
        // Both ends are first pulled onto walkable ground, so a destination inside a blocked area
        // leads to the nearest reachable-looking point. Failure at any stage drops the old path
        // too.
        if (nav.sample_position(transform().position(), infinity, from) &&
            nav.sample_position(destination_, infinity, to) && nav.calculate_path(from, to, planned_)) {
            // Swapping keeps both buffers' capacity for the next plan.
            corners_.swap(planned_);
            next_ = 1;
            has_path_ = true;
        } else {
            corners_.clear();
            next_ = 1;
            has_path_ = false;
        }
    }
    if (!has_path_ || stopped_) {
        velocity_ = Vec3{};
        current_speed_ = 0.0f;
        return;
    }
    // Written this way to reject NaN as well; the velocity below divides by dt.
    if (!(dt > 0.0f)) return;
    const float remaining = remaining_distance();
    const float left = remaining - std::max(0.0f, stopping_distance);
    if (left <= arrive_epsilon) {
        velocity_ = Vec3{};
        current_speed_ = 0.0f;
        return;
    }
    // Braking uses v = sqrt(2 * a * d), the highest speed that can still stop in the distance
    // left: with acceleration 8 and 1 unit left, the limit is 4.
    float target_speed = std::max(0.0f, speed);
    if (auto_braking && acceleration > 0.0f)
        target_speed = std::min(target_speed, std::sqrt(2.0f * acceleration * left));
    // Slowing down takes effect at once, as the braking curve already shapes it; only speeding up
    // is limited by acceleration. An acceleration of 0 means full speed immediately.
    if (target_speed < current_speed_ || !(acceleration > 0.0f))
        current_speed_ = target_speed;
    else
        current_speed_ = std::min(target_speed, current_speed_ + acceleration * dt);
    // Capped at the distance left, so a long frame can't carry the agent inside its stopping
    // distance.
    float step = std::min(current_speed_ * dt, left);
    const Vec3 start = transform().position();
    Vec3 pos = start;
    // Spends the step across corners: with 0.5 to go and a corner 0.2 away, the other 0.3
    // continues along the next segment. Coincident corners take the first branch, so len is never
    // 0 in the division.
    while (step > 0.0f && next_ < corners_.size()) {
        const Vec3 to = corners_[next_];
        const float len = distance(pos, to);
        if (len <= step) {
            pos = to;
            step -= len;
            ++next_;
        } else {
            pos += (to - pos) / len * step;
            step = 0.0f;
        }
    }
    transform().set_position(pos);
    if (remaining_distance() - std::max(0.0f, stopping_distance) <= arrive_epsilon) {
        velocity_ = Vec3{};
        current_speed_ = 0.0f;
    } else {
        // Taken from the actual displacement, so in a frame that rounds a corner it can be slower
        // than current_speed_.
        velocity_ = (pos - start) / dt;
    }
    // Turns only towards horizontal movement; a climb or a negligible step leaves the facing
    // alone.
    const Vec3 flat{pos.x - start.x, 0.0f, pos.z - start.z};
    if (update_rotation && sqr_length(flat) > 1e-12f)
        transform().set_rotation(
            rotate_towards(transform().rotation(), look_rotation(flat), std::max(0.0f, angular_speed) * dt));
    // Colliders without a body are static to physics: tell it this one has moved.
    if (auto* physics = world().service<PhysicsService>()) physics->object_moved(object());
}

HOST_REGISTER(NavAgent) {
    r.field<&NavAgent::speed>("speed").range(0.0, 1e6);
    r.field<&NavAgent::angular_speed>("angularSpeed").range(0.0, 1e6);
    r.field<&NavAgent::acceleration>("acceleration").range(0.0, 1e6);
    r.field<&NavAgent::stopping_distance>("stoppingDistance").range(0.0, 1e6);
    r.field<&NavAgent::radius>("radius").range(0.0, 1e6);
    r.field<&NavAgent::auto_braking>("autoBraking");
    r.field<&NavAgent::update_rotation>("updateRotation");
    r.state<NavAgent::destination_member()>("destination").copied();
    r.state<NavAgent::path_pending_member()>("pathPending").copied();
    r.state<NavAgent::has_path_member()>("hasPath").copied();
    r.state<NavAgent::is_stopped_member()>("isStopped").copied();
    r.state<NavAgent::remaining_distance_member()>("remainingDistance").copied();
    r.state<NavAgent::velocity_member()>("velocity").copied();
}

}  // namespace host
