/*
 * Ends a drive when the player's car, or the player on foot, enters the volume. A car is kept in
 * vehicle, slowed by heavy drag and its hub told to leave before the timed sequence starts. The
 * sequence fades the screen, gives the car its low drag back and spawns the chat.
 */
#include "game/vehicles/GetOutCar.h"

#include "game/city/GameManager.h"
#include "game/common/shown.h"
#include "host/Shared.h"
#include "host/World.h"
#include "host/animation.h"
#include "host/physics.h"
#include "packages/vehicle/ControlHub.h"

namespace game {

HOST_REGISTER(GetOutCar) {
    r.field<&GetOutCar::mainScreen>("mainScreen");
    r.field<&GetOutCar::Particles>("Particles");
    r.field<&GetOutCar::playerBroChitChat>("playerBroChitChat");
    r.state<&GetOutCar::vehicle>("vehicle");
}

namespace {
void set_drag(const host::Ref<host::Object>& car, float drag) {
    if (host::Object* o = car.get())
        if (auto* b = o->get_component<host::Rigidbody>()) b->drag = drag;
}

void fade(const char* state) {
    if (GameManager* gm = host::shared(GameManager::instance))
        if (host::Animator* a = gm->FadingImageAnim.get()) a->play(state);
}
}  // namespace

void GetOutCar::on_trigger_enter(host::Collider& other) {
    host::Object& o = other.object();
    if (o.compare_tag("PlayerCar")) {
        vehicle = &o.root();
        set_drag(vehicle, 1500.0f);
        if (host::Object* screen = mainScreen.get())
            if (auto* hub = screen->get_component<pkg::vehicle::ControlHub>()) hub->leave();
        finish();
    } else if (o.compare_tag("Player")) {
        finish();
    }
}

void GetOutCar::finish() {
    // Entries during a running sequence are dropped, so the fade and chat are not doubled; after
    // it ends, a new entry starts another.
    if (host::World::current().sequence_running(finishing_)) return;
    finishing_ = start_sequence(FinishSeq());
}

host::Sequence GetOutCar::FinishSeq() {
    co_await host::wait(3.0);
    fade("ImageFadeIn");
    co_await host::wait(2.0);
    // An entry on foot may leave vehicle empty, and set_drag then does nothing.
    set_drag(vehicle, 0.01f);
    set_shown(Particles, false);
    fade("ImageFadeOut");
    host::instantiate(playerBroChitChat);
}

}  // namespace game
