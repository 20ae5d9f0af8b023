/*
 * Draws a route line to an objective and places the markers of tracked objects on a radar.
 * mapLineHandler hands its Target to Mapline, which recalculates the path on each frame it has a
 * target, and activePlayer hangs the line object on the shown body. A MapMarker builds its icon
 * under the controller's MarkerGroup on its first frame, then passes itself to checkIn on each
 * frame through the shared Instance. The controller's on_create must run before a marker's first
 * frame, or that marker stays without an icon.
 */
#include "game/vehicles/Mapline.h"

#include <algorithm>
#include <cmath>

#include "host/Shared.h"
#include "host/World.h"
#include "host/log.h"
#include "host/navigation.h"
#include "host/ui.h"

namespace game {

host::ClassSlot<MapCanvasController> MapCanvasController::Instance;

HOST_REGISTER(Mapline) {
    r.state<&Mapline::line>("line");
    r.state<&Mapline::path>("path");
    r.state<&Mapline::target>("target");
    r.field<&Mapline::point>("point");
    r.field<&Mapline::oneTime>("oneTime");
    r.op<&Mapline::paths>("paths");
}

HOST_REGISTER(mapLineHandler) {
    r.field<&mapLineHandler::Target>("Target");
    r.field<&mapLineHandler::mapLineObject>("mapLineObject");
}

HOST_REGISTER(activePlayer) {
    r.field<&activePlayer::mapLinePoint>("mapLinePoint");
    r.field<&activePlayer::mapLine>("mapLine");
}

HOST_REGISTER(InnerMap) {}
HOST_REGISTER(MapArrow) {}
HOST_REGISTER(MarkerGroup) {}

HOST_REGISTER(MapCanvasController) {
    r.slot<&MapCanvasController::Instance>("Instance");
    r.field<&MapCanvasController::player>("player");
    r.field<&MapCanvasController::radarDistance>("radarDistance");
    r.field<&MapCanvasController::hideOutOfRadius>("hideOutOfRadius");
    r.field<&MapCanvasController::useOpacity>("useOpacity");
    r.field<&MapCanvasController::maxRadarDistance>("maxRadarDistance");
    r.field<&MapCanvasController::rotateMap>("rotateMap");
    r.field<&MapCanvasController::scale>("scale");
    r.field<&MapCanvasController::minimalOpacity>("minimalOpacity").range(0.0, 1.0);
    r.state<&MapCanvasController::mapRect>("mapRect");
    r.state<&MapCanvasController::innerMap>("innerMap");
    r.state<&MapCanvasController::mapArrow>("mapArrow");
    r.state<&MapCanvasController::markerGroup>("markerGroup");
    r.state<&MapCanvasController::innerMapRadius>("innerMapRadius");
}

HOST_REGISTER(MapMarker) {
    r.field<&MapMarker::markerSprite>("markerSprite");
    r.field<&MapMarker::markerSize>("markerSize").range(0.0, 10000.0);
    r.field<&MapMarker::isActive>("isActive");
    r.state<&MapMarker::markerImage>("markerImage");
}

// ---- the route line -------------------------------------------------------------------------------------

void Mapline::on_first_frame() {
    line = object().get_component<host::LineDrawer>();
}

void Mapline::paths() {
    host::LineDrawer* l = line.get();
    const host::Object* t = target.get();
    path.clear();
    // The route starts at this object's own position. The path was cleared first, so without a
    // target it stays empty and the code below sets zero points.
    if (t) host::navigation().calculate_path(transform().position(), t->transform().position(), path);
    if (!l) return;
    // An unreachable or cleared objective draws nothing.
    l->set_point_count(static_cast<int>(path.size()));
    for (std::size_t k = 0; k < path.size(); ++k) l->set_point(static_cast<int>(k), path[k]);
}

void Mapline::on_frame() {
    if (target) {
        paths();
    } else if (host::LineDrawer* l = line.get(); l && l->point_count() > 0) {
        // Wipes the last route once after the target goes; with the point count at zero this
        // branch is not taken again until a new route is drawn.
        path.clear();
        l->set_point_count(0);
    }
}

Mapline* mapLineHandler::line() const {
    host::Object* o = mapLineObject.get();
    return o ? o->get_component<Mapline>() : nullptr;
}

void mapLineHandler::on_enable() {
    if (Mapline* m = line()) m->target = Target;
}

void mapLineHandler::on_frame() {
    // Fills only an empty target, so a target that another handler has set is kept until it is
    // cleared.
    if (Mapline* m = line(); m && !m->target) m->target = Target;
}

void mapLineHandler::on_disable() {
    // Clears whatever target the line holds. Another handler still enabled puts its own Target in
    // on its next frame.
    if (Mapline* m = line()) m->target = host::Ref<host::Object>();
}

void activePlayer::on_enable() {
    host::Object* anchor = mapLinePoint.get();
    if (!anchor) return;
    anchor->set_shown(true);
    if (host::Object* l = mapLine.get()) {
        l->set_parent(anchor, false);
        // Zero offset puts the line object on the anchor itself, which is the point Mapline::paths
        // measures from.
        l->transform().set_local_position({});
    }
}

// ---- the radar ------------------------------------------------------------------------------------------

float InnerMap::getMapRadius() const {
    const auto* rect = object().get_component<host::ScreenRect>();
    if (!rect) return 0.0f;
    // Offset from the pivot to a corner of the rect. A 200 by 100 rect with its pivot at 0.5, 0.5
    // gives (-100, -50), so the radius is 50, the largest circle that fits the shorter side.
    const host::Vec2 corner{-rect->size.x * rect->pivot.x, -rect->size.y * rect->pivot.y};
    return std::min(std::fabs(corner.x), std::fabs(corner.y));
}

void MapArrow::rotate(host::Quat rotation) {
    transform().set_local_rotation(rotation);
}

void MapCanvasController::on_create() {
    Instance = this;
    if (!player) host::log_error("You must specify the player transform");
    mapRect = object().get_component<host::ScreenRect>();
    innerMap = object().get_component_in_children<InnerMap>(true);
    mapArrow = object().get_component_in_children<MapArrow>(true);
    markerGroup = object().get_component_in_children<MarkerGroup>(true);
    if (!innerMap) host::log_error("InnerMap component is missing from children");
    if (!mapArrow) host::log_error("MapArrow component is missing from children");
    if (!markerGroup) host::log_error("MerkerGroup component is missing. It must be a child of InnerMap");
    // Measured once, at creation; resizing the rect later does not update innerMapRadius by
    // itself.
    if (InnerMap* m = innerMap.get()) innerMapRadius = m->getMapRadius();
}

void MapCanvasController::on_frame() {
    const host::Object* p = player.get();
    if (!p) return;
    const float yaw = p->transform().euler_angles().y;
    // Either the arrow or the map turns, with opposite signs. At a yaw of 90 the arrow turns by
    // -90 on a fixed map, or the map turns by +90 under a fixed arrow.
    if (!rotateMap) {
        if (MapArrow* a = mapArrow.get()) a->rotate(host::euler(0.0f, 0.0f, -yaw));
    } else if (InnerMap* m = innerMap.get()) {
        m->transform().set_local_rotation(host::euler(0.0f, 0.0f, yaw));
    }
}

float MapCanvasController::distanceToPlayer(host::Vec3 position) const {
    const host::Object* p = player.get();
    return p ? host::distance(position, p->transform().position()) : 0.0f;
}

void MapCanvasController::place(MapMarker& marker, float distance, float alpha) const {
    const host::Object* p = player.get();
    const float R = radarDistance * scale;
    if (!p || R <= 0.0f) return;
    if (!marker.isVisible()) marker.show();
    const host::Vec3 m = marker.getPosition();
    const host::Vec3 me = p->transform().position();
    // A marker right above or below the player has no direction: it sits at the centre.
    const host::Vec2 dir = host::normalized(host::Vec2{m.x - me.x, m.z - me.z});
    // Scales world distance to radar distance and keeps half the marker inside the edge. With R
    // 10, innerMapRadius 50, markerSize 6 and distance 5 this is 5 / 10 * (50 - 3) = 23.5; a
    // distance equal to R gives 47, the rim.
    const float r = distance / R * (innerMapRadius - marker.markerSize / 2.0f);
    // The radar looks down on the world, so world z becomes the icon's y.
    marker.setLocalPos({dir.x * r, dir.y * r, 0.0f});
    marker.setOpacity(alpha);
}

void MapCanvasController::checkIn(MapMarker& marker) {
    if (!player) return;
    if (!marker.isActive) {
        if (marker.isVisible()) marker.hide();
        return;
    }
    const float R = radarDistance * scale;
    // A radar without range shows nothing (and never divides by it).
    if (R <= 0.0f) {
        if (marker.isVisible()) marker.hide();
        return;
    }
    // This distance includes height, while place() takes the direction from x and z alone.
    const float d = distanceToPlayer(marker.getPosition());
    if (d <= R) {
        place(marker, d, 1.0f);
        return;
    }
    if (hideOutOfRadius) {
        if (marker.isVisible()) marker.hide();
        return;
    }
    // scale multiplies both ranges, so changing it widens or narrows the radar without altering
    // their ratio.
    const float M = scale * maxRadarDistance;
    // When M is no bigger than R, as with the default 10 and 10, each marker that gets this far is
    // hidden here.
    if (d > M) {
        if (marker.isVisible()) marker.hide();
        return;
    }
    float alpha = 1.0f;
    if (useOpacity) {
        if (M - R <= 0.0f) {
            host::log_error("Max radar distance should be bigger than radar distance");
            return;
        }
        // Fades with distance beyond R, with minimalOpacity as the floor. For R 10 and M 30, d 15
        // gives 1 - 5 / 20 = 0.75, while d 28 gives 0.1, which the default floor raises to 0.3.
        alpha = std::max(minimalOpacity, 1.0f - (d - R) / (M - R));
    }
    // Passes R in place of d, which pins the marker to the rim: it shows the direction, and only
    // the opacity tells how far away the object is.
    place(marker, R, alpha);
}

bool MapMarker::isVisible() const {
    const host::Image* i = markerImage.get();
    // A marker without an image counts as hidden, and the setters below do nothing for it, so
    // checkIn can handle a marker that has no icon.
    return i && i->object().shown_self();
}

void MapMarker::hide() {
    if (host::Image* i = markerImage.get()) i->object().set_shown(false);
}

void MapMarker::show() {
    if (host::Image* i = markerImage.get()) i->object().set_shown(true);
}

void MapMarker::setLocalPos(host::Vec3 position) {
    if (host::Image* i = markerImage.get()) i->object().transform().set_local_position(position);
}

void MapMarker::setOpacity(float alpha) {
    // Replaces the whole colour, so a tint set on the image elsewhere is lost at the next
    // placement.
    if (host::Image* i = markerImage.get()) i->color = host::Color{1.0f, 1.0f, 1.0f, alpha};
}

void MapMarker::on_first_frame() {
    if (!markerSprite) host::log(" Please, specify the marker sprite.");
    MapCanvasController* map = host::shared(MapCanvasController::Instance);
    MarkerGroup* group = map ? map->markerGroup.get() : nullptr;
    host::Object* icon = host::create_object("Marker", group ? &group->object() : nullptr);
    if (!icon) return;
    auto* img = icon->add_component<host::Image>();
    markerImage = img;
    if (!group) {
        // No radar to show it on: the icon goes, the tracked object stays.
        host::remove(icon);
        markerImage = host::Ref<host::Image>();
        return;
    }
    icon->transform().set_local_position({});
    icon->transform().set_local_scale(host::Vec3::one());
    if (auto* rect = icon->add_component<host::ScreenRect>()) rect->size = {markerSize, markerSize};
    if (img) img->picture = markerSprite;
    // Starts hidden; place() shows it once checkIn finds the object in range.
    icon->set_shown(false);
}

void MapMarker::on_frame() {
    if (MapCanvasController* map = host::shared(MapCanvasController::Instance)) map->checkIn(*this);
    if (host::Image* i = markerImage.get()) i->object().transform().set_local_rotation(host::Quat{});
}

void MapMarker::on_disable() {
    // A disabled marker gets no more frames and so no checkIn to hide it, hence the icon is hidden
    // here.
    hide();
}

void MapMarker::on_remove() {
    // The icon hangs under the radar's group and not under the tracked object, so it has to be
    // removed explicitly or it would stay on the radar.
    if (host::Image* i = markerImage.get()) host::remove(&i->object());
}

}  // namespace game
