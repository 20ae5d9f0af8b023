/*
 * Stores the points of a line and guards access to them by index.
 */
#include "host/Object.h"
#include "host/log.h"
#include "host/ui.h"

namespace host {

HOST_REGISTER(LineDrawer) {
    r.field<&LineDrawer::points>("points");
}

void LineDrawer::set_point_count(int n) {
    // A negative count empties the list; growing keeps the existing points and adds default ones.
    points.resize(n < 0 ? 0u : static_cast<std::size_t>(n));
}

bool LineDrawer::set_point(int i, Vec3 p) {
    if (i < 0 || i >= point_count()) {
        log_error("[host] " + object().path() + ": LineDrawer has no point " + str(i) + " (it has " +
                  str(point_count()) + ")");
        return false;
    }
    points[static_cast<std::size_t>(i)] = p;
    return true;
}

// A bad index quietly yields a default point, whereas set_point logs an error and returns false.
Vec3 LineDrawer::point(int i) const {
    return (i < 0 || i >= point_count()) ? Vec3{} : points[static_cast<std::size_t>(i)];
}

}  // namespace host
