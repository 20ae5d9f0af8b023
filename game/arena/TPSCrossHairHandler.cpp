/*
 * Handles aiming in three separate scripts: crosshair, scope camera and turning to aim.
 * ChangeWeaponByID stores references to one crosshair set, and the frame update restyles them from
 * a ray along its own object's forward. The scope script swaps cameras as it is enabled and
 * disabled. The shooter controller casts its own ray through the middle of the main camera and,
 * while aiming, turns its object that way.
 */
#include "game/arena/TPSCrossHairHandler.h"

#include <algorithm>

#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "host/World.h"
#include "host/input.h"
#include "host/physics.h"
#include "packages/tpkit/ThirdPersonCharacter.h"
#include "packages/tpkit/ThirdPersonInput.h"

namespace game {

HOST_REGISTER(TPSCrossHairHandler) {
    r.field<&TPSCrossHairHandler::weaponID>("weaponID");
    r.field<&TPSCrossHairHandler::crossHairs>("crossHairs");
    r.field<&TPSCrossHairHandler::weaponsIdleCrossHairStates>("weaponsIdleCrossHairStates");
    r.field<&TPSCrossHairHandler::weaponsEnemyCrossHairStates>("weaponsEnemyCrossHairStates");
    r.state<&TPSCrossHairHandler::idleCrossHair>("idleCrossHair");
    r.state<&TPSCrossHairHandler::idleCrossHairImage>("idleCrossHairImage");
    r.state<&TPSCrossHairHandler::crossHairAnimation>("crossHairAnimation");
    r.state<&TPSCrossHairHandler::onFireCrossHair>("onFireCrossHair");
    r.field<&TPSCrossHairHandler::mask>("mask");
    r.field<&TPSCrossHairHandler::range>("range").range(0.0, 1e6);
    r.op<&TPSCrossHairHandler::ChangeWeaponByID>("ChangeWeaponByID");
}

void TPSCrossHairHandler::on_create() {
    ChangeWeaponByID(0);
}

// The set needs child 0 as the idle crosshair and child 1 as the firing one. An id without an
// entry, or a set with fewer than two children, leaves the current references as they were.
void TPSCrossHairHandler::ChangeWeaponByID(int id) {
    host::Object* set = object_at(crossHairs, id, "TPSCrossHairHandler: no crosshair for weapon");
    if (!set) return;
    if (set->child_count() < 2) {
        refuse("TPSCrossHairHandler: crosshair ", set->path(), " needs an idle and a firing crosshair");
        return;
    }
    idleCrossHair = set->child(0);
    onFireCrossHair = set->child(1);
    set->set_shown(true);
    idleCrossHairImage = idleCrossHair->get_component<host::Image>();
    crossHairAnimation = idleCrossHair->get_component<host::Animator>();
}

// weaponID indexes the given pictures; if there is no entry, the image keeps its picture but still
// takes the colour.
void TPSCrossHairHandler::show_idle(const std::vector<const host::Picture*>& pictures, host::Color colour) {
    if (host::Object* idle = idleCrossHair.get()) idle->set_shown(true);
    if (host::Image* img = idleCrossHairImage.get()) {
        if (const host::Picture* const* p = host::at(pictures, weaponID)) img->picture = *p;
        img->color = colour;
    }
}

void TPSCrossHairHandler::on_frame() {
    host::InputService& in = host::input();
    const bool firing = in.key(fire_key);
    host::RaycastHit hit;
    // The default mask of -1 converts to 0xFFFFFFFF, so every layer bit is set.
    if (host::physics().raycast(transform().position(), transform().forward(), range,
                                static_cast<std::uint32_t>(mask), hit) &&
        hit.collider) {
        if (hit.collider->object().layer() == enemy_layer) {
            show_idle(weaponsEnemyCrossHairStates, host::Color::red());
            if (host::Object* f = onFireCrossHair.get()) f->set_shown(firing);
        } else {
            show_idle(weaponsIdleCrossHairStates, host::Color::white());
            if (host::Object* f = onFireCrossHair.get()) f->set_shown(false);
        }
    }
    // Also covers a ray that hits nothing, where the branches above don't run: letting go of fire
    // still hides the firing crosshair.
    if (!firing)
        if (host::Object* f = onFireCrossHair.get()) f->set_shown(false);
    if (host::Animator* a = crossHairAnimation.get()) a->set_bool("isRun", in.button(run_button));
}

HOST_REGISTER(SniperScopeHandler) {
    r.field<&SniperScopeHandler::TPSCamera>("TPSCamera");
    r.state<&SniperScopeHandler::scopeCam>("scopeCam");
}

void SniperScopeHandler::on_enable() {
    if (host::Camera* tps = TPSCamera.get()) tps->set_enabled(false);
    host::Object* holder = world().find_with_tag("SniperCam");
    host::Camera* cam = holder ? holder->get_component<host::Camera>() : nullptr;
    // Kept so that on_disable can switch off the same camera without a second tag search.
    scopeCam = cam;
    if (!cam) {
        refuse("SniperScopeHandler: no camera on an object tagged \"SniperCam\"");
        return;
    }
    cam->set_enabled(true);
}

void SniperScopeHandler::on_disable() {
    if (host::Camera* tps = TPSCamera.get()) tps->set_enabled(true);
    if (host::Camera* cam = scopeCam.get()) cam->set_enabled(false);
}

HOST_REGISTER(ThirdPersonShooterController) {
    r.field<&ThirdPersonShooterController::aimColliderLayerMask>("aimColliderLayerMask");
    r.field<&ThirdPersonShooterController::aim>("aim");
    r.field<&ThirdPersonShooterController::input>("input");
    r.field<&ThirdPersonShooterController::character>("character");
    r.op<&ThirdPersonShooterController::SetAim>("SetAim");
}

void ThirdPersonShooterController::on_frame() {
    // Without a main camera there is no screen centre to aim through: the character keeps its facing.
    host::Camera* cam = host::Camera::main();
    if (!cam) return;
    const host::Ray ray = cam->viewport_point_to_ray(host::Vec2{0.5f, 0.5f});
    host::RaycastHit hit;
    // Updated before the aim check, so target() follows the camera even when the character isn't
    // aiming.
    target_ = host::physics().raycast(ray.origin, ray.direction, aim_distance,
                                      static_cast<std::uint32_t>(aimColliderLayerMask), hit)
                  ? hit.point
                  : host::Vec3{};
    pkg::tpkit::ThirdPersonCharacter* ch = character.get();
    if (!aim) {
        if (ch) ch->set_rotate_on_move(true);
        return;
    }
    // The character's own turning on movement has to be off, or it would compete with the rotation
    // set below.
    if (ch) ch->set_rotate_on_move(false);
    host::Vec3 to = target_ - transform().position();
    // Dropping the height keeps the character upright instead of tilting it towards high or low
    // targets.
    to.y = 0.0f;
    // A target straight above or below gives no heading to turn to.
    if (host::sqr_length(to) < 1e-8f) return;
    host::Vec3 fwd = transform().forward();
    fwd.y = 0.0f;
    // The share of the way grows with frame time: 0.02 s gives 20 * 0.02 = 0.4, and from 0.05 s on
    // it is capped at 1, a full turn in one frame.
    const host::Vec3 turned =
        host::lerp(fwd, host::normalized(to), std::min(1.0f, turn_rate * host::time::delta()));
    // Opposite headings can cancel out: facing (0, 0, 1) with the target towards (0, 0, -1) and a
    // share of 0.5 gives a zero vector, which has no direction to look in.
    if (host::sqr_length(turned) > 1e-8f) transform().set_rotation(host::look_rotation(turned));
}

}  // namespace game
