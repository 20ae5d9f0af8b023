/*
 * Keeps a driver's object on the seat while driving is true and drops it as a loose body once
 * driving is false. Cars and bikes share update_seated_driver; a car passes handleTrigger as the
 * place to fall, a bike passes none.
 */
#include "game/vehicles/CarComponents_1.h"

#include "host/Random.h"
#include "host/World.h"
#include "host/audio.h"
#include "host/physics.h"
#include "packages/vehicle/BikeController.h"

namespace game {

HOST_RECORD(cameraViewSetting) {
    r.field<&cameraViewSetting::cameraViews>("cameraViews");
    r.field<&cameraViewSetting::distance>("distance");
    r.field<&cameraViewSetting::height>("height");
    r.field<&cameraViewSetting::Angle>("Angle");
}

HOST_REGISTER(CarComponents_1) {
    r.field<&CarComponents_1::Particle>("Particle");
    r.field<&CarComponents_1::AI_Car>("AI_Car");
    r.field<&CarComponents_1::AI_Car_Object>("AI_Car_Object");
    r.field<&CarComponents_1::handleTrigger>("handleTrigger");
    r.field<&CarComponents_1::rccController>("rccController");
    r.field<&CarComponents_1::door>("door");
    r.field<&CarComponents_1::sitPoint>("sitPoint");
    r.field<&CarComponents_1::driver>("driver");
    r.field<&CarComponents_1::deathSoundClips>("deathSoundClips");
    r.field<&CarComponents_1::cameraViewSetting>("cameraViewSetting");
    r.field<&CarComponents_1::driving>("driving");
}

HOST_REGISTER(DoorAndSitPosInAI) {
    r.field<&DoorAndSitPosInAI::door>("door");
    r.field<&DoorAndSitPosInAI::sitPos>("sitPos");
}

HOST_REGISTER(BikeComponentss) {
    r.field<&BikeComponentss::handleTrigger>("handleTrigger");
    r.field<&BikeComponentss::sitPoint>("sitPoint");
    r.field<&BikeComponentss::driver>("driver");
    r.field<&BikeComponentss::deathSoundClips>("deathSoundClips");
    r.field<&BikeComponentss::driving>("driving");
    r.field<&BikeComponentss::cameraViewSetting>("cameraViewSetting");
    r.state<&BikeComponentss::_bikeControl>("_bikeControl");
}

// The driver is taken by reference because a fall empties the caller's own field, which makes the
// fall happen once. Either seat or fall_spot may be null.
void update_seated_driver(host::Ref<host::Object>& driver, bool driving, host::Object* seat,
                          host::Object* fall_spot, const std::vector<const host::Clip*>& deathSoundClips) {
    host::Object* d = driver.get();
    if (!d) return;
    if (driving) {
        // Without a seat the driver stays where it is.
        if (!seat) return;
        host::Transform& t = d->transform();
        const host::Transform& s = seat->transform();
        if (d->parent() == seat->parent()) {
            // Beside the seat under one parent, the seat's pose is the same local pose: set (and the world
            // told of a move) only when it differs, which a car carrying both keeps from frame to frame.
            const host::Quat r = host::normalized(s.local_rotation());
            if (t.local_position() != s.local_position()) t.set_local_position(s.local_position());
            if (t.local_rotation() != r) t.set_local_rotation(r);
            return;
        }
        // Under different parents the local poses cannot be compared, so the world pose is copied
        // on each call.
        t.set_position(s.position());
        t.set_rotation(s.rotation());
        return;
    }
    // Detached first, so the vehicle no longer carries the body along.
    d->set_parent(nullptr);
    if (fall_spot) {
        d->transform().set_position(fall_spot->transform().position());
        d->transform().set_rotation(fall_spot->transform().rotation());
    }
    // Bodies must leave kinematic mode for gravity and hits to move them, and the colliders let
    // them meet the ground.
    for (host::Rigidbody* b : d->get_components_in_children<host::Rigidbody>(true)) b->is_kinematic = false;
    for (host::Collider* c : d->get_components_in_children<host::Collider>(true)) c->set_enabled(true);
    if (!deathSoundClips.empty()) {
        const auto i = host::random::range(0, static_cast<int>(deathSoundClips.size()));
        // A null clip or a driver without an audio source makes the fall silent.
        if (auto* src = d->get_component<host::AudioSource>(); src && deathSoundClips[i]) {
            src->clip = deathSoundClips[i];
            src->play();
        }
    }
    host::remove(d, 10.0);
    // The body stays for 10 seconds but is forgotten now; otherwise the next call would drop it
    // again and replay a sound.
    driver = host::Ref<host::Object>();
}

void CarComponents_1::update_driver() {
    update_seated_driver(driver, driving, sitPoint.get(), handleTrigger.get(), deathSoundClips);
}

void BikeComponentss::on_first_frame() {
    // The controller is looked up on the parent object; without a parent _bikeControl is left as
    // it was.
    if (host::Object* p = object().parent()) _bikeControl = p->get_component<pkg::vehicle::BikeController>();
}

void BikeComponentss::update_driver() {
    // With no fall spot the driver falls from where it sits.
    update_seated_driver(driver, driving, sitPoint.get(), nullptr, deathSoundClips);
}

}  // namespace game
