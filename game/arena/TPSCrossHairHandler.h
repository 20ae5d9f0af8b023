#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/animation.h"
#include "host/camera.h"
#include "host/ui.h"

namespace pkg::tpkit {
class ThirdPersonCharacter;
class ThirdPersonInput;
}  // namespace pkg::tpkit

namespace game {

// The crosshair: red over an enemy (layer 9), with the firing crosshair while fire is held; white over
// anything else.
class TPSCrossHairHandler : public host::Behaviour {
    HOST_COMPONENT(TPSCrossHairHandler, host::Behaviour)
public:
    static constexpr int enemy_layer = 9;
    static constexpr const char* fire_key = "Q";
    static constexpr const char* run_button = "CrossHairRun";

    int weaponID = 0;
    std::vector<host::Ref<host::Object>> crossHairs;
    std::vector<const host::Picture*> weaponsIdleCrossHairStates;
    std::vector<const host::Picture*> weaponsEnemyCrossHairStates;
    host::Ref<host::Object> idleCrossHair;
    host::Ref<host::Image> idleCrossHairImage;
    host::Ref<host::Animator> crossHairAnimation;
    host::Ref<host::Object> onFireCrossHair;
    int mask = -1;  // the layers the aim ray hits, as bits
    float range = 100.0f;

    void on_create() override;
    void on_frame() override;

    void ChangeWeaponByID(int weaponID);

private:
    void show_idle(const std::vector<const host::Picture*>& pictures, host::Color colour);
};

// The sniper scope: while shown, the scope camera (on the object tagged "SniperCam") is the one in use.
class SniperScopeHandler : public host::Behaviour {
    HOST_COMPONENT(SniperScopeHandler, host::Behaviour)
public:
    host::Ref<host::Camera> TPSCamera;
    host::Ref<host::Camera> scopeCam;

    void on_enable() override;
    void on_disable() override;
};

// Turns the character towards what the camera's centre points at while `aim` is set, instead of towards
// where it walks.
class ThirdPersonShooterController : public host::Behaviour {
    HOST_COMPONENT(ThirdPersonShooterController, host::Behaviour)
public:
    static constexpr float aim_distance = 999.0f;
    static constexpr float turn_rate = 20.0f;  // of the way a second

    int aimColliderLayerMask = -1;
    bool aim = false;
    host::Ref<pkg::tpkit::ThirdPersonInput> input;
    host::Ref<pkg::tpkit::ThirdPersonCharacter> character;

    void on_frame() override;
    void SetAim(bool on) { aim = on; }
    // Where the camera's centre pointed last frame.
    host::Vec3 target() const { return target_; }

private:
    host::Vec3 target_;
};

}  // namespace game
