/*
 * Tells the navigation service when a surface appears, disappears or is rebuilt. This only marks
 * the grids out of date; they are rebuilt at the next query. Enabling also creates and attaches
 * the service.
 */
#include "host/navigation.h"

namespace host {

HOST_RECORD(NavArea) {
    r.field<&NavArea::center>("center");
    r.field<&NavArea::size>("size");
}

void NavSurface::rebuild() {
    if (auto* s = world().service<NavigationService>()) s->surfaces_changed();
}

void NavSurface::on_enable() {
    auto& s = world().ensure_service<NavigationService>();
    s.attach(world());
    s.surfaces_changed();
}

void NavSurface::on_disable() {
    rebuild();
}

HOST_REGISTER(NavSurface) {
    r.field<&NavSurface::cell_size>("cellSize").range(1e-3, 1e6);
    r.field<&NavSurface::min>("min");
    r.field<&NavSurface::max>("max");
    r.field<&NavSurface::blocked>("blocked");
}

}  // namespace host
