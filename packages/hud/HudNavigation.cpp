/*
 * Publishes the marker component through a class-wide slot on creation, and sets its camera here,
 * where host::Camera is complete and not just forward-declared.
 */
#include "packages/hud/HudNavigation.h"

#include "host/camera.h"

namespace pkg::hud {

host::ClassSlot<HudNavigation> HudNavigation::instance;

HOST_REGISTER(HudNavigation) {
    r.slot<&HudNavigation::instance>("instance");
    r.field<&HudNavigation::playerController>("playerController");
    r.field<&HudNavigation::playerCamera>("playerCamera");
}

void HudNavigation::set_camera(host::Camera* c) {
    playerCamera = c;
}

void HudNavigation::on_create() {
    instance = this;
}

}  // namespace pkg::hud
