/*
 * Places a rectangle on screen from its own offset and its ancestors', then answers point queries
 * against it.
 */
#include "host/Object.h"
#include "host/ui.h"

namespace host {

HOST_REGISTER(ScreenRect) {
    r.field<&ScreenRect::size>("size");
    r.field<&ScreenRect::pivot>("pivot");
    r.field<&ScreenRect::anchored_position>("anchoredPosition");
}

Vec2 ScreenRect::screen_position() const {
    Vec2 p = anchored_position;
    for (const Object* o = object().parent(); o; o = o->parent())
        if (const auto* r = o->get_component<ScreenRect>()) return p + r->screen_position();
    return p;
}

std::array<Vec2, 4> ScreenRect::corners() const {
    const Vec2 at = screen_position();
    // At (100, 50) with size (40, 20) and pivot 0.5, lo is (80, 40) and hi (120, 60). contains
    // relies on these being entries 0 and 2.
    const Vec2 lo{at.x - pivot.x * size.x, at.y - pivot.y * size.y};
    const Vec2 hi{lo.x + size.x, lo.y + size.y};
    return {lo, Vec2{lo.x, hi.y}, hi, Vec2{hi.x, lo.y}};
}

bool ScreenRect::contains(Vec2 q) const {
    const auto c = corners();
    return q.x >= c[0].x && q.x <= c[2].x && q.y >= c[0].y && q.y <= c[2].y;
}

Vec2 ScreenRect::normalized_point(Vec2 q) const {
    const auto c = corners();
    // A zero size yields 0 instead of dividing; points outside are not clamped.
    return {size.x == 0.0f ? 0.0f : (q.x - c[0].x) / size.x, size.y == 0.0f ? 0.0f : (q.y - c[0].y) / size.y};
}

}  // namespace host
