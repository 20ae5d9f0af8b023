#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/World.h"

namespace host {
class NavAgent;
}

namespace pkg::traffic {

// A point of the road network with the node before it and the node after it, the width of one lane and
// the way traffic runs through it ("TwoWay", or anything else for one way). Nodes are found by the
// colliders on their objects, or near a point through the run's RoadNetwork. Nodes stand still.
class RoadNode : public host::Behaviour {
    HOST_COMPONENT(RoadNode, host::Behaviour)
public:
    host::Ref<RoadNode> previousNode;
    host::Ref<RoadNode> nextNode;
    float laneWidth = 3.0f;
    std::string mode = "TwoWay";

    bool two_way() const { return mode == "TwoWay"; }

    void on_enable() override;
    void on_disable() override;

private:
    friend class RoadNetwork;
    std::uint64_t cell_ = 0;
    bool indexed_ = false;
};

// Every enabled road node of the run, filed in square cells by where it stood when it was enabled, so that
// a search near a point visits the nodes of the cells around it only, however large the town.
class RoadNetwork : public host::Service {
public:
    static constexpr float cell_size = 50.0f;  // metres

    // Appends the nodes of every cell that may hold a node at a distance from `centre` between `inner` and
    // `outer`; the caller tests each node's own distance. The order is the index's own.
    void near(host::Vec3 centre, float inner, float outer, std::vector<RoadNode*>& out) const;
    std::size_t size() const { return count_; }

    void add(RoadNode& node);
    void remove(RoadNode& node);

private:
    std::unordered_map<std::uint64_t, std::vector<host::Ref<RoadNode>>> cells_;
    std::size_t count_ = 0;
    float low_ = std::numeric_limits<float>::max();  // the lowest and highest node filed so far
    float high_ = std::numeric_limits<float>::lowest();
};

enum class Lane { Left = 0, Right = 1 };
HOST_ENUM(Lane, "Left", "Right")

// The traffic car driver of the city-driving template: drives its car (moved by transform, so give it a
// kinematic body) from node to node at `speed`, keeping to its lane. Reaching the node it heads for, it
// goes on to that node's neighbour away from the node it came from ("NextPoint" prefers the next node,
// "PreviousPoint" the previous one), and turns back at a dead end.
class TrafficCarDriver : public host::Behaviour {
    HOST_COMPONENT(TrafficCarDriver, host::Behaviour)
public:
    Lane lane = Lane::Right;
    std::string status = "NextPoint";
    host::Ref<RoadNode> currentNode;
    host::Ref<RoadNode> nextNode;
    float speed = 8.0f;           // metres per second
    float arriveDistance = 2.0f;  // metres

    // Where the car aims: the next node, shifted to the lane.
    host::Vec3 aim() const;

    void on_frame() override;

private:
    // The aim and the heading of the leg being driven, worked out once per leg: nodes stand still, and a
    // car going straight at a point keeps its heading.
    host::Vec3 leg_aim();

    int legs_ = 0;
    host::Ref<RoadNode> leg_from_;
    host::Ref<RoadNode> leg_to_;
    Lane leg_lane_ = Lane::Right;
    float leg_width_ = 0.0f;
    bool leg_known_ = false;
    host::Vec3 leg_aim_;
    // The heading last set, toward heading_goal_; kept while the car still has it.
    host::Quat heading_;
    host::Vec3 heading_goal_;
    bool heading_known_ = false;
};

// A pedestrian of the pedestrian traffic system: walks its navigation agent from one random walkable
// point to another within `wanderRadius`. The run flag makes it run, the slow flag slows it down (slow
// wins); both stop nothing.
class PedestrianController : public host::Behaviour {
    HOST_COMPONENT(PedestrianController, host::Behaviour)
public:
    bool run = false;
    bool slow = false;
    float walkSpeed = 1.4f;
    float runSpeed = 4.0f;
    float slowSpeed = 0.6f;
    float wanderRadius = 30.0f;

    float current_speed() const;
    void on_frame() override;

private:
    host::Ref<host::NavAgent> agent_;
};

// The car-chase template's pursuit driver: while enabled, drives its car (moved by transform) toward the
// target at `speed`, facing where it goes, and waits within `stopDistance` of it. On a walkable surface it
// drives round what the surface cuts out (the buildings), along a path planned again every
// `replan_interval` seconds; a car off the surface first drives straight to its nearest walkable point.
// Without a surface, or without a way through it, it drives straight.
class PursuitDriver : public host::Behaviour {
    HOST_COMPONENT(PursuitDriver, host::Behaviour)
public:
    static constexpr float replan_interval = 0.5f;  // seconds, scaled time
    static constexpr float corner_reach = 1.0f;     // metres: a corner this close is passed

    host::Ref<host::Object> target;
    float speed = 12.0f;
    float stopDistance = 5.0f;

    // The corners still ahead, the first being the one it heads for.
    std::span<const host::Vec3> route() const;

    void on_enable() override;
    void on_frame() override;

private:
    void plan(host::Vec3 goal);

    std::vector<host::Vec3> route_;
    std::size_t next_ = 0;
    float planned_at_ = 0.0f;
    bool planned_ = false;
};

}  // namespace pkg::traffic
