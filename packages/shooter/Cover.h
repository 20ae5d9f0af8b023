#pragma once

#include <string>
#include <vector>

#include "host/World.h"
#include "host/math.h"
#include "host/physics.h"

namespace pkg::shooter {

// Cover for the stand-in's fighters: the spots just behind the pieces the navigation grid cuts out of its
// walkable surfaces (the static boxes a level stands up), as seen from a threat.
struct CoverQuery {
    host::Vec3 from;         // who looks for cover (its feet)
    host::Vec3 threat;       // the eye it hides from
    float radius = 12.0f;    // spots further than this from `from` are not considered
    float clearance = 0.7f;  // how far behind the piece's edge the spot is
};

struct CoverSpot {
    host::Vec3 position;      // on the walkable surface, at the piece's foot
    host::Vec3 side;          // along the piece's face, unit length: stepping this way (or back) peeks out
    float half_width = 0.0f;  // of the piece across the line of fire
};

// The nearest spot to `from` behind a cut-out piece from which a straight line to the threat's eye meets a
// solid collider (so the piece really hides it). `hits` is scratch space, reused so that a frame allocates
// nothing. False when no piece within the radius hides anyone.
bool find_cover(const CoverQuery& q, std::vector<host::RaycastHit>& hits, CoverSpot& out);

// Whether a sight line of length `d` from `from` along the unit `dir` reaches `target`: the looker's own
// colliders are skipped, and so are characters (carrying a health controller) in the way, except those
// tagged `*stopping_tag` when one is given; anything else stops it.
bool sight_reaches(const host::Object& self, const host::Object& target, host::Vec3 from, host::Vec3 dir,
                   float d, const std::string* stopping_tag, std::vector<host::RaycastHit>& hits);

// Whether a line from the eye to the point is stopped by a solid collider that belongs to no character
// (characters carry a health controller) before it reaches the point.
bool blocked_by_scenery(host::Vec3 eye, host::Vec3 point, std::vector<host::RaycastHit>& hits);

}  // namespace pkg::shooter
