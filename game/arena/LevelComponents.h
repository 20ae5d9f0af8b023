/*
 * Declares independent components that scene data sets up through public fields and the host
 * drives through the overridden callbacks; none of them calls another. In the trigger types done_
 * is private and not registered, so it starts false and lasts as long as the component.
 */
#pragma once

#include <string>
#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"

// The small components that designed layouts and their triggers carry.

namespace game {

// The first time the player enters the trigger: a pop-up and objects switched.
class TriggerPopUpOnEnterScript : public host::Behaviour {
    HOST_COMPONENT(TriggerPopUpOnEnterScript, host::Behaviour)
public:
    std::string message;
    host::Ref<host::Object> objToEnable;
    host::Ref<host::Object> objToDisable;
    void on_trigger_enter(host::Collider& other) override;

private:
    bool done_ = false;
};

// Shows the listed objects when the player first enters the trigger, or hides them if toSet is
// false.
class ObjectEnableOnEnterScript : public host::Behaviour {
    HOST_COMPONENT(ObjectEnableOnEnterScript, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> objectToEnable;
    bool toSet = true;
    void on_trigger_enter(host::Collider& other) override;

private:
    bool done_ = false;
};

// Hides its own object, trigger included, when the player first enters.
class DisableObjOnEnterScript : public host::Behaviour {
    HOST_COMPONENT(DisableObjOnEnterScript, host::Behaviour)
public:
    void on_trigger_enter(host::Collider& other) override;

private:
    bool done_ = false;
};

// Follows any disable of the component by hiding its own object as well.
class DisableObjWhenDisabledScript : public host::Behaviour {
    HOST_COMPONENT(DisableObjWhenDisabledScript, host::Behaviour)
public:
    void on_disable() override;
};

// Shows the objects in objToEnableOnStart each time it is enabled.
class ObjToExplodeScript : public host::Behaviour {
    HOST_COMPONENT(ObjToExplodeScript, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> objToEnableOnStart;
    host::Ref<host::Object> objToExplode;
    void on_enable() override;
    void ExplodeObjMesh() {}
};

// Serves as a spawn marker: each enable places a copy of coinExplosion at this object's position
// and rotation.
class ObjectInstantiatorScrip : public host::Behaviour {
    HOST_COMPONENT(ObjectInstantiatorScrip, host::Behaviour)
public:
    host::TemplateRef coinExplosion;
    void on_enable() override;
};

// Shows Env and then creates gameHolder, again on each enable.
class GameSpwanerScript : public host::Behaviour {
    HOST_COMPONENT(GameSpwanerScript, host::Behaviour)
public:
    host::Ref<host::Object> Env;
    host::TemplateRef gameHolder;
    void on_enable() override;
};

// Turns `HB` (a health bar) to face the player every frame.
class LookAtPlayerScript : public host::Behaviour {
    HOST_COMPONENT(LookAtPlayerScript, host::Behaviour)
public:
    // May be left empty in the scene; it is then filled with the match manager's player.
    host::Ref<host::Object> target;
    host::Ref<host::Object> HB;
    host::Vec3 relativePos;
    void on_create() override;
    void on_frame() override;

private:
    // Can leave target empty, so callers must test it before use.
    void resolve_target();
};

class IndicatorAnim : public host::Behaviour {
    HOST_COMPONENT(IndicatorAnim, host::Behaviour)
public:
    // Texture offset per second along the second axis; at -0.5 one full texture length passes in 2
    // seconds, and the sign sets the direction.
    float scrollSpeed = -0.5f;
    void on_frame() override;
};

// Lets a call by name stop the legacy animation on its own object; without one the call does
// nothing.
class ToEnableOrDisableInteractionScript : public host::Behaviour {
    HOST_COMPONENT(ToEnableOrDisableInteractionScript, host::Behaviour)
public:
    void ToSetAnimation();
};

// Has the same effect as ToEnableOrDisableInteractionScript, but under the operation name
// DisableAnimation.
class AnimationEventTriggererScript : public host::Behaviour {
    HOST_COMPONENT(AnimationEventTriggererScript, host::Behaviour)
public:
    void DisableAnimation();
};

class ShootingBillBoardScript : public host::Behaviour {
    HOST_COMPONENT(ShootingBillBoardScript, host::Behaviour)
};

class PlayerHeadHandler : public host::Behaviour {
    HOST_COMPONENT(PlayerHeadHandler, host::Behaviour)
public:
    std::vector<host::Ref<host::Object>> objToEnable;
    std::vector<host::Ref<host::Object>> ObjToDisable;
};

}  // namespace game
