/*
 * Keeps the goals and weights for the player's hands on a vehicle's grips. When the hand volume
 * meets a collider tagged HandleTrigger, PlayerHandPos copies that object's grips into IKPoints,
 * and OnAnimatorIK turns them into goals while ikActive is set.
 */
#include "game/vehicles/PlayerIKpos.h"

#include "host/animation.h"
#include "host/physics.h"

namespace game {

HOST_RECORD(IKPointsClass) {
    r.field<&IKPointsClass::rightHand>("rightHand");
    r.field<&IKPointsClass::leftHand>("leftHand");
}

HOST_REGISTER(PlayerIKpos) {
    r.state<&PlayerIKpos::animator>("animator");
    r.state<&PlayerIKpos::ikActive>("ikActive");
    r.field<&PlayerIKpos::IKPoints>("IKPoints");
    r.field<&PlayerIKpos::player>("player");
    r.state<&PlayerIKpos::rightWeight_>("rightHandWeight");
    r.state<&PlayerIKpos::leftWeight_>("leftHandWeight");
    r.state<&PlayerIKpos::rightGoal_>("rightHandGoal");
    r.state<&PlayerIKpos::leftGoal_>("leftHandGoal");
    r.op<&PlayerIKpos::OnAnimatorIK>("OnAnimatorIK");
}

HOST_REGISTER(PlayerHandPos) {
    r.field<&PlayerHandPos::_PlayerIKpos>("PlayerIKpos");
}

HOST_REGISTER(TransfromForIk) {
    r.field<&TransfromForIk::RightHand>("RightHand");
    r.field<&TransfromForIk::LeftHand>("LeftHand");
}

void PlayerIKpos::on_create() {
    // Without a player or its animator the reference stays empty, and OnAnimatorIK returns before
    // touching goals or weights.
    if (host::Object* p = player.get()) animator = p->get_component<host::Animator>();
}

void PlayerIKpos::OnAnimatorIK() {
    if (!animator) return;
    if (ikActive) {
        rightWeight_ = leftWeight_ = 1.0f;
        // An empty grip keeps the previous goal, although the weight is already 1.
        if (IKPoints.rightHand) rightGoal_ = IKPoints.rightHand;
        if (IKPoints.leftHand) leftGoal_ = IKPoints.leftHand;
    } else {
        rightWeight_ = 0.0f;
    }
}

void PlayerHandPos::on_trigger_enter(host::Collider& other) {
    if (!other.object().compare_tag("HandleTrigger")) return;
    const auto* grips = other.object().get_component<TransfromForIk>();
    PlayerIKpos* ik = _PlayerIKpos.get();
    if (!grips || !ik) return;
    // Both grips are replaced together, even by empty references, and they stay set after the
    // volumes part.
    ik->IKPoints.rightHand = grips->RightHand;
    ik->IKPoints.leftHand = grips->LeftHand;
}

}  // namespace game
