#pragma once

#include <cstdint>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/physics.h"

namespace host {
class Camera;
}

namespace pkg::shooter {
class WaypointArea;
}
namespace pkg::traffic {
class RoadNode;
}

namespace game {

class DestroyAIOnDistance;

// The city's traffic settings: the caps, the templates, the fighters' waypoint areas and the live counts.
// It also keeps every spawned root it was told of, so that each lowers its count exactly once, whichever
// way it goes (far and unseen, killed and removed, hidden by a swap or a wreck).
class AIContoller : public host::Behaviour {
    HOST_COMPONENT(AIContoller, host::Behaviour)
public:
    enum Kind : std::uint8_t { vehicle = 1, human = 2, aggressive = 4 };

    static host::ClassSlot<AIContoller> manager;
    int maxVehicles = 10;
    int maxPoliceVehicles = 4;
    int maxHumans = 10;
    int maxAggresiveHumans = 4;
    std::vector<host::TemplateRef> AIVehicles;
    std::vector<host::TemplateRef> AIHumans;
    std::vector<host::TemplateRef> AggresiveHumans;
    std::vector<host::Ref<pkg::shooter::WaypointArea>> AggresiveHumansWaypointAreas;
    int currentVehicles = 0;
    int currentPoliceVehicles = 0;
    int currentHumans = 0;
    int currentAggressiveHumans = 0;
    host::Ref<host::Object> player;

    // A root the spawner made and counted as `kind`; its despawn rule is added when the copy has none.
    void track(host::Object& root, Kind kind);
    std::size_t tracked() const { return tracked_.size(); }
    // Whether any enabled camera sees the object's colliders (a hidden object is seen by none).
    bool seen(const host::Object& body);

    void on_create() override;
    void on_frame() override;

private:
    struct Tracked {
        host::Ref<host::Object> root;
        host::Ref<DestroyAIOnDistance> rule;
        std::uint8_t kind = 0;
    };
    void lower(std::uint8_t kind);

    std::vector<Tracked> tracked_;
    std::vector<host::Component*> cameras_;
    std::vector<host::Component*> colliders_;
};

// The despawn rule of a spawned car, pedestrian or fighter: removed once farther than `clearDistance` from
// the settings record's player and seen by no camera. The settings record runs it every frame, also for
// roots that are hidden.
class DestroyAIOnDistance : public host::Behaviour {
    HOST_COMPONENT(DestroyAIOnDistance, host::Behaviour)
public:
    float clearDistance = 150.0f;
    host::Ref<host::Object> root;
    host::Ref<host::Object> body;
    bool isHuman = false;
    bool isVehicle = false;
    bool isAggressive = false;
};

// The police settings: whom police cars face and chase, their template, the radius of the spot near the
// player where a wanted police car appears, and the layers of road nodes.
class ActivatePolice : public host::Behaviour {
    HOST_COMPONENT(ActivatePolice, host::Behaviour)
public:
    static host::ClassSlot<ActivatePolice> instance;
    host::Ref<host::Object> player;
    host::TemplateRef policeCar;
    float SpwanRadius = 25.0f;
    int nodeMask = -1;  // layer bits; -1 every layer

    void on_first_frame() override;
};

// The spawner: traffic cars in a ring outside the camera's view, pedestrians and fighters on the walkable
// surface, police cars on road nodes near it.
class CreateAI : public host::Behaviour {
    HOST_COMPONENT(CreateAI, host::Behaviour)
public:
    static host::ClassSlot<CreateAI> insatnce;
    int nodeMask = -1;  // layer bits; -1 every layer
    float InstantiateTime = 2.0f;
    float vehicleTimer = 0.0f;
    float humanTimer = 0.0f;
    bool createVehicles = true;
    bool createHumans = true;
    bool createAggressiveHumans = true;
    host::Ref<AIContoller> AICScript;
    host::Ref<host::Object> AiVehicleCreated;
    host::Ref<host::Object> AIVehicle;
    float offsetDistance = 25.0f;
    int randomWay = 0;
    std::vector<host::Ref<pkg::traffic::RoadNode>> Nodess;
    int i = 0;
    std::vector<int> buffer;

    void InstantiateVehicle(host::Ref<pkg::traffic::RoadNode> node);
    void InstantiatePoliceVehicle(host::Ref<pkg::traffic::RoadNode> node);
    void SpwanPoliceCar(int isActives);
    int GetRandomValue();
    void CeateAIHuman(const host::TemplateRef& tmpl);
    void CeateAggressiveAIHuman(const host::TemplateRef& tmpl);
    // The wanted level changed: the next police car gathers fresh nodes.
    void ResetPoliceNodes();

    void on_create() override;
    void on_first_frame() override;
    void on_frame() override;

private:
    void vehicle_pass();
    const host::Camera* main_camera();
    bool human_spot(host::Vec3& out, bool full);

    struct RingNode {
        std::uint64_t serial;  // of the node's collider
        pkg::traffic::RoadNode* node;
    };
    std::vector<host::Collider*> found_;
    std::vector<pkg::traffic::RoadNode*> near_;
    std::vector<host::Object*> tagged_;
    std::vector<RingNode> ring_colliders_;
    std::vector<host::Ref<pkg::traffic::RoadNode>> ring_;
};

// Turns its object by `rotations` every frame (per frame, not per second).
class TrafficVehicleRotatorScript : public host::Behaviour {
    HOST_COMPONENT(TrafficVehicleRotatorScript, host::Behaviour)
public:
    host::Vec3 rotations;
    float speed = 10.0f;
    bool isRotate = true;

    void on_frame() override;
};

}  // namespace game
