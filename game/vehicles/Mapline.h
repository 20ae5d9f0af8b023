#pragma once

#include <vector>

#include "host/Assets.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/math.h"

namespace host {
class Image;
class LineDrawer;
class ScreenRect;
}  // namespace host

namespace game {

// The route line: drawn along the walkable surface from the line object to the objective.
class Mapline : public host::Behaviour {
    HOST_COMPONENT(Mapline, host::Behaviour)
public:
    host::Ref<host::LineDrawer> line;
    std::vector<host::Vec3> path;
    host::Ref<host::Object> target;
    std::vector<host::Vec3> point;
    bool oneTime = false;

    void paths();

    void on_first_frame() override;
    void on_frame() override;
};

// Points the route line at its objective while shown.
class mapLineHandler : public host::Behaviour {
    HOST_COMPONENT(mapLineHandler, host::Behaviour)
public:
    host::Ref<host::Object> Target;
    host::Ref<host::Object> mapLineObject;

    void on_enable() override;
    void on_frame() override;
    void on_disable() override;

private:
    Mapline* line() const;
};

// On each player body (on foot, each car): the route line starts from the body shown last.
class activePlayer : public host::Behaviour {
    HOST_COMPONENT(activePlayer, host::Behaviour)
public:
    host::Ref<host::Object> mapLinePoint;
    host::Ref<host::Object> mapLine;

    void on_enable() override;
};

class MapMarker;

class InnerMap : public host::Behaviour {
    HOST_COMPONENT(InnerMap, host::Behaviour)
public:
    float getMapRadius() const;
};

class MapArrow : public host::Behaviour {
    HOST_COMPONENT(MapArrow, host::Behaviour)
public:
    void rotate(host::Quat rotation);
};

class MarkerGroup : public host::Behaviour {
    HOST_COMPONENT(MarkerGroup, host::Behaviour)
};

// The radar minimap: places the markers of tracked objects around the player.
class MapCanvasController : public host::Behaviour {
    HOST_COMPONENT(MapCanvasController, host::Behaviour)
public:
    static host::ClassSlot<MapCanvasController> Instance;
    host::Ref<host::Object> player;
    float radarDistance = 10.0f;
    bool hideOutOfRadius = true;
    bool useOpacity = true;
    float maxRadarDistance = 10.0f;
    bool rotateMap = false;
    float scale = 1.0f;
    float minimalOpacity = 0.3f;
    host::Ref<host::ScreenRect> mapRect;
    host::Ref<InnerMap> innerMap;
    host::Ref<MapArrow> mapArrow;
    host::Ref<MarkerGroup> markerGroup;
    float innerMapRadius = 0.0f;

    InnerMap* InnerMapComponent() const { return innerMap.get(); }
    MarkerGroup* MarkerGroup_() const { return markerGroup.get(); }
    void checkIn(MapMarker& marker);
    float distanceToPlayer(host::Vec3 position) const;

    void on_create() override;
    void on_frame() override;

private:
    void place(MapMarker& marker, float distance, float alpha) const;
};

// A tracked object's marker on the radar.
class MapMarker : public host::Behaviour {
    HOST_COMPONENT(MapMarker, host::Behaviour)
public:
    const host::Picture* markerSprite = nullptr;
    float markerSize = 6.5f;
    bool isActive = true;
    host::Ref<host::Image> markerImage;

    host::Vec3 getPosition() const { return transform().position(); }
    bool isVisible() const;
    void hide();
    void show();
    void setLocalPos(host::Vec3 position);
    void setOpacity(float alpha);
    host::Image* MarkerImage() const { return markerImage.get(); }

    void on_first_frame() override;
    void on_frame() override;
    void on_disable() override;
    void on_remove() override;
};

}  // namespace game
