#pragma once

#include "host/Component.h"
#include "host/Event.h"
#include "host/Ref.h"
#include "host/animation.h"
#include "packages/vehicle/CarController.h"

namespace pkg::vehicle {

// The city-driving template's control hub: whether the player is driving, which car, and the requests to
// get in and to leave. A request is honoured only when no enter or leave request came in the previous
// `request_gap` seconds (scaled time), so that one contact touching several triggers moves the player
// once. Getting in hides the player on foot and hands the car to the player; leaving stops the car, takes
// the controls away and puts the player on foot beside it.
//
// Extension points: get_in() and leave() (the enter-and-leave rules), `driving()` (the game reads it),
// `onFootPlayer` (the character shown while on foot), `leaveOffset` (where beside the car the player
// stands, in the car's own axes), seat() (a game that walks its character into the car itself marks the
// player as driving without the hub hiding or moving anyone) and `onLeave` (raised when such a seated
// player's leave request is honoured: the game plays the exit).
class ControlHub : public host::Behaviour {
    HOST_COMPONENT(ControlHub, host::Behaviour)
public:
    static host::ClassSlot<ControlHub> instance;

    host::Ref<host::Object> onFootPlayer;
    host::Ref<CarController> vehicle;  // the car the player drives (scene data: the car at the start)
    bool startDriving = false;
    float request_gap = 3.0f;
    host::Vec3 leaveOffset{-2.0f, 0.0f, 0.0f};

    bool driving() const { return driving_; }
    // True when the request was honoured.
    bool get_in(CarController* car);
    bool leave();
    int requests() const { return requests_; }
    int honoured() const { return honoured_; }

    // The game seats and unseats its own character: no request gap, nobody hidden or moved.
    void seat(CarController* car);
    void unseat();
    bool seated() const { return seated_; }
    host::Event<> onLeave;

    // The player's animation controller and the get-in-vehicle button, for the game's player rigs.
    host::Ref<host::Animator> playerAnimator;
    host::Ref<host::Object> getInButton;
    // The stretch request: Stretching() raises it ("IsStretching" true, the "Stretch" state played on
    // the player's animator); the character's input answers it and clears it.
    void Stretching();
    bool stretch_requested() const { return stretch_; }
    void clear_stretch() { stretch_ = false; }

    void GetIn(host::Ref<CarController> car) { get_in(car.get()); }
    void LeaveVehicle() { leave(); }

    void on_create() override;
    void on_first_frame() override;

private:
    bool take_request();

    bool driving_ = false;
    bool seated_ = false;
    bool stretch_ = false;
    bool any_request_ = false;
    float last_request_ = 0.0f;
    int requests_ = 0;
    int honoured_ = 0;
};

}  // namespace pkg::vehicle
