/*
 * Tests boxes and capsules for contact, containment and ray hits, and builds those shapes with
 * their bounds. overlap picks one of three pair tests from the two kinds; with a null contact they
 * answer yes or no and skip the normal, depth and point. Box work is done in box-local
 * coordinates, where the box is centred on the origin and aligned with the axes, and results are
 * carried back through the stored axes. No state is kept between calls.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>

namespace host::detail {

namespace {

struct BoxAxes {
    Vec3 ax[3];
};

BoxAxes axes_of(const ColliderShape& s) {
    return {{s.axes[0], s.axes[1], s.axes[2]}};
}

// The box-local coordinates of a world point.
Vec3 to_local(const ColliderShape& box, const BoxAxes& A, Vec3 p) {
    Vec3 d = p - box.center;
    return {dot(d, A.ax[0]), dot(d, A.ax[1]), dot(d, A.ax[2])};
}

// Undoes to_local. The pair are inverses as long as the three axes are unit length and at right
// angles, since to_local uses plain dot products instead of a matrix inverse.
Vec3 to_world(const ColliderShape& box, const BoxAxes& A, Vec3 l) {
    return box.center + A.ax[0] * l.x + A.ax[1] * l.y + A.ax[2] * l.z;
}

// A point inside the box comes back unchanged, so the distance from a point to its clamped copy is
// zero there and the true distance to the box elsewhere.
Vec3 clamp_local(Vec3 l, Vec3 half) {
    return {clampf(l.x, -half.x, half.x), clampf(l.y, -half.y, half.y), clampf(l.z, -half.z, half.z)};
}

// Closest points of segments p1-q1 and p2-q2.
void closest_segments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    float s = 0.0f, t = 0.0f;
    // Compared with squared lengths, so a segment shorter than about 1e-6 is treated as a point
    // and its length is not divided by.
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= eps) {
        t = clamp01(f / e);
    } else {
        float c = dot(d1, r);
        if (e <= eps) {
            s = clamp01(-c / a);
        } else {
            float b = dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments make denom zero; any s will do as a start, because t is solved
            // from it and the clamps below correct both. For (0,0,0)-(2,0,0) and (1,1,0)-(3,1,0),
            // s = 0 gives t = -0.5, which becomes 0, and s is solved again as 0.5: the points are
            // (1,0,0) and (1,1,0).
            s = denom > eps ? clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Pinning t to an end moves the best point on the first segment, so s has to be solved
            // again for that end.
            if (t < 0.0f) {
                t = 0.0f;
                s = clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Segment (box-local) against the box: whether it passes through, by the slab test.
bool segment_hits_box(Vec3 a, Vec3 b, Vec3 half) {
    Vec3 d = b - a;
    // Starting from 0 to 1 rather than an infinite range confines the test to the segment. Each
    // axis narrows the range; an empty range means a miss, while merely touching a face counts as
    // a hit.
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        float o = a[i], di = d[i], h = half[i];
        // Parallel to this pair of faces there is no crossing to divide for: the segment is either
        // between them all along or misses.
        if (std::fabs(di) < 1e-12f) {
            if (o < -h || o > h) return false;
            continue;
        }
        float u = (-h - o) / di, v = (h - o) / di;
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

// A point inside the box, pushed out through its nearest face: the local axis and its sign.
Vec3 exit_normal_local(Vec3 l, Vec3 half, float& depth) {
    int best = 0;
    float best_gap = infinity;
    for (int i = 0; i < 3; ++i) {
        // With half (1, 2, 3) and l (0.5, -1.8, 0) the gaps are 0.5, 0.2 and 3, so the point
        // leaves through -y at depth 0.2. Equal gaps keep the earlier axis.
        float gap = half[i] - std::fabs(l[i]);
        if (gap < best_gap) {
            best_gap = gap;
            best = i;
        }
    }
    depth = std::max(0.0f, best_gap);
    Vec3 n;
    float s = l[best] >= 0.0f ? 1.0f : -1.0f;
    if (best == 0) n.x = s;
    if (best == 1) n.y = s;
    if (best == 2) n.z = s;
    return n;
}

// Squared distance from the box-local segment a-b (outside the box) to the box. Along the segment it is a
// convex piecewise quadratic whose pieces meet where the segment crosses a face plane; the minimum of each
// piece has a closed form.
float segment_box_distance2(Vec3 a, Vec3 b, Vec3 half) {
    const Vec3 d = b - a;
    auto dist2 = [&](float t) {
        const Vec3 p = a + d * t;
        return sqr_length(clamp_local(p, half) - p);
    };
    // Room for both ends and two face planes on each of three axes.
    float ts[8];
    int n = 0;
    ts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // No movement on this axis means no crossing, and the division below would be by zero.
        if (d[i] == 0.0f) continue;
        for (const float plane : {-half[i], half[i]}) {
            const float t = (plane - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    ts[n++] = 1.0f;
    for (int i = 1; i < n; ++i)  // at most eight
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
    float best = dist2(0.0f);
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = ts[k], t1 = ts[k + 1];
        // Crossings at the same t, as where the segment meets an edge, leave empty pieces.
        if (!(t1 > t0)) continue;
        // On this piece each axis stays below, inside or above the box: the terms of the axes outside
        // are (c + d t)^2.
        const float mid = (t0 + t1) * 0.5f;
        float num = 0.0f, den = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float p = a[i] + d[i] * mid;
            float c;
            if (p > half[i])
                c = a[i] - half[i];
            else if (p < -half[i])
                c = a[i] + half[i];
            else
                continue;
            num += c * d[i];
            den += d[i] * d[i];
        }
        // Setting the derivative of the summed squares to zero gives t = -num / den. With half 1
        // and a segment (0,4,0)-(4,0,0), the middle piece has num -16 and den 32, so t = 0.5 at
        // (2,2,0), squared distance 2. A zero den means the distance is constant over the piece.
        const float t = den > 0.0f ? clampf(-num / den, t0, t1) : t0;
        best = std::min(best, std::min(dist2(t), dist2(t1)));
    }
    return best;
}

float max_abs(Vec3 v) {
    return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}

// Box against segment-with-radius; the normal points from the box towards the capsule.
bool box_capsule(const ColliderShape& box, const ColliderShape& cap, Contact* out) {
    BoxAxes A = axes_of(box);
    // A sphere is a capsule of one point: the segment's tests below reduce to the point's, which are
    // taken directly (same answers, bit for bit).
    const bool point = cap.a == cap.b;
    Vec3 la = to_local(box, A, cap.a), lb = point ? la : to_local(box, A, cap.b);
    const Vec3 half = box.half;
    // Both branches count a point on a face as inside, so contact there is handled as deep.
    const bool deep = point ? !(la.x < -half.x || la.x > half.x || la.y < -half.y || la.y > half.y ||
                                la.z < -half.z || la.z > half.z)
                            : segment_hits_box(la, lb, half);
    if (!out && !deep && point && cap.radius >= 0.0f) {
        const float reach = cap.radius + contact_slop;
        return !(sqr_length(clamp_local(la, half) - la) > reach * reach);
    }
    if (!out && !deep) {
        // Only whether they touch: decided from the exact distance, unless it lies so near the reach that
        // the search below could judge it otherwise (its answer is then the one given).
        const float reach = cap.radius + contact_slop;
        const float d2 = segment_box_distance2(la, lb, half);
        const float span = length(lb - la);
        const float scale_of = std::max(max_abs(la), std::max(max_abs(lb), max_abs(half)));
        // The margin grows with segment length and coordinate size, as float rounding does. A
        // reach of 0.5, a span of 2 and a scale of 3 give about 6.9e-6 either side of 0.25;
        // results inside that band go on to the search.
        const float tol = (reach + 0.01f) * (4e-6f * (1.0f + span) + 5e-7f * scale_of);
        if (d2 > reach * reach + tol) return false;
        if (d2 < reach * reach - tol) return true;
    }
    if (deep) {
        // Deep: push out from the segment point nearest the box centre, through the nearest face.
        Vec3 p = closest_on_segment(la, lb, Vec3{});
        float depth = 0.0f;
        Vec3 n = exit_normal_local(p, half, depth);
        if (out) {
            out->normal = normalized(A.ax[0] * n.x + A.ax[1] * n.y + A.ax[2] * n.z);
            // The segment point has to travel to the face and then a further radius before the
            // capsule's surface clears the box.
            out->depth = depth + cap.radius;
            out->point = to_world(box, A, p);
        }
        return true;
    }
    // Outside: the squared distance to the box is convex along the segment.
    auto dist2 = [&](float t) {
        Vec3 p = la + (lb - la) * t;
        return sqr_length(clamp_local(p, half) - p);
    };
    float lo = 0.0f, hi = 1.0f;
    if (sqr_length(lb - la) > 1e-12f) {
        // Ternary search: convexity means the third beyond the worse probe cannot hold the
        // minimum. Each round keeps two thirds of the range, so it takes about 35 rounds to get
        // below 1e-6; the cap of 40 ends the loop even if rounding stalls it.
        for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
            float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
            if (dist2(m1) <= dist2(m2))
                hi = m2;
            else
                lo = m1;
        }
    }
    float t = (lo + hi) * 0.5f;
    Vec3 p = la + (lb - la) * t;
    Vec3 q = clamp_local(p, half);
    float d2 = sqr_length(p - q);
    float reach = cap.radius + contact_slop;
    if (d2 > reach * reach) return false;
    if (out) {
        float d = std::sqrt(d2);
        // With the two points practically together their difference has no usable direction, so
        // the box's own up axis stands in.
        Vec3 nl = d > 1e-7f ? (p - q) / d : Vec3::up();
        out->normal = normalized(A.ax[0] * nl.x + A.ax[1] * nl.y + A.ax[2] * nl.z);
        // Goes slightly negative, down to about -contact_slop, for shapes that are near but not
        // quite touching.
        out->depth = cap.radius - d;
        out->point = to_world(box, A, q);
    }
    return true;
}

// Reduces to the closest points of the two core segments: the capsules touch when these are no
// further apart than the radii plus the slop. The normal runs from b to a.
bool capsule_capsule(const ColliderShape& a, const ColliderShape& b, Contact* out) {
    Vec3 ca, cb;
    closest_segments(a.a, a.b, b.a, b.b, ca, cb);
    float d2 = sqr_length(ca - cb);
    float reach = a.radius + b.radius + contact_slop;
    if (d2 > reach * reach) return false;
    if (out) {
        float d = std::sqrt(d2);
        // Core segments that cross give no direction to push along, so world up is used.
        Vec3 n = d > 1e-7f ? (ca - cb) / d : Vec3::up();
        out->normal = n;
        out->depth = a.radius + b.radius - d;
        // Halfway between the two surfaces along the normal. With radii 0.5 and core points 0.8
        // apart, the depth is 0.2 and the point lies 0.4 from each core.
        out->point = ((ca - n * a.radius) + (cb + n * b.radius)) * 0.5f;
    }
    return true;
}

// Separating axis test over three face axes of each box and the nine cross products of their
// edges. One axis with a gap wider than the slop proves them apart; otherwise the axis of least
// overlap becomes the normal.
bool box_box(const ColliderShape& a, const ColliderShape& b, Contact* out) {
    BoxAxes A = axes_of(a), B = axes_of(b);
    Vec3 t = a.center - b.center;
    float best = infinity;
    Vec3 best_axis = Vec3::up();
    auto test = [&](Vec3 axis) {
        float len2 = sqr_length(axis);
        if (len2 < 1e-10f) return true;  // parallel edges: covered by the face axes
        // Without unit length the overlaps of different axes could not be compared, since cross
        // products shrink as edges near parallel.
        axis = axis / std::sqrt(len2);
        // Half the width of the box's shadow on the axis. Two shadows with half-widths of 1 whose
        // centres are 1.5 apart overlap by 0.5.
        float ra = a.half.x * std::fabs(dot(A.ax[0], axis)) + a.half.y * std::fabs(dot(A.ax[1], axis)) +
                   a.half.z * std::fabs(dot(A.ax[2], axis));
        float rb = b.half.x * std::fabs(dot(B.ax[0], axis)) + b.half.y * std::fabs(dot(B.ax[1], axis)) +
                   b.half.z * std::fabs(dot(B.ax[2], axis));
        float dist = dot(t, axis);
        float overlap_depth = ra + rb - std::fabs(dist);
        if (overlap_depth < -contact_slop) return false;
        if (overlap_depth < best) {
            best = overlap_depth;
            // dist is measured from b to a, so flipping on its sign keeps the normal pointing
            // towards a.
            best_axis = dist >= 0.0f ? axis : -axis;
        }
        return true;
    };
    // Face axes go first, and as a tie does not replace the best, a face normal is preferred to an
    // equal edge one.
    for (int i = 0; i < 3; ++i)
        if (!test(A.ax[i]) || !test(B.ax[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(cross(A.ax[i], B.ax[j]))) return false;
    if (out) {
        out->normal = best_axis;
        out->depth = best;
        out->point = (closest_point(b, a.center) + closest_point(a, b.center)) * 0.5f;
    }
    return true;
}

// Solves t² + 2bt + cc = 0 for a unit d and takes the nearer root. From (-3,0,0) along +x to a
// unit sphere at the origin, b = -3 and cc = 8, so t = 3 - 1 = 2. A start inside the sphere gives
// t = 0.
bool ray_sphere(Vec3 c, float r, Vec3 o, Vec3 d, float& t) {
    Vec3 m = o - c;
    float b = dot(m, d);
    float cc = dot(m, m) - r * r;
    if (cc > 0.0f && b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

}  // namespace

ColliderShape capsule_shape(const WorldPose& pose, Vec3 center, float radius, float height, int direction) {
    // Sizes use the absolute scale, so a mirrored object keeps a positive radius and length, while
    // the centre offset below uses the signed scale and moves to the mirrored side.
    const Vec3 s{std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
    const int d = std::clamp(direction, 0, 2);
    const float across = d == 0 ? std::max(s.y, s.z) : (d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    const float r = std::max(0.0f, radius) * across;
    // The height includes both round ends. Height 2, radius 0.5, direction 1 and scale (1, 3, 2)
    // give r = 1 and half_len = 3 - 1 = 2. A height under the diameter leaves a sphere.
    const float half_len = std::max(0.0f, height * s[d] * 0.5f - r);
    const Vec3 local_axis = d == 0 ? Vec3::right() : (d == 1 ? Vec3::up() : Vec3::forward());
    const Vec3 axis = pose.rotation * local_axis;
    const Vec3 c = pose.position + pose.rotation * scale(pose.scale, center);
    return make_capsule(c - axis * half_len, c + axis * half_len, r);
}

// Projects p onto the line and clamps to the ends. A segment too short to divide by its squared
// length yields a.
Vec3 closest_on_segment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = dot(ab, ab);
    if (len2 < 1e-12f) return a;
    return a + ab * clamp01(dot(p - a, ab) / len2);
}

Bounds shape_bounds(const ColliderShape& s) {
    Bounds out;
    if (s.kind == ColliderShape::Kind::Box) {
        BoxAxes A = axes_of(s);
        Vec3 e;
        for (int i = 0; i < 3; ++i) {
            // Each scaled axis adds its absolute reach along x, y and z. A box of half (2, 1, 1)
            // turned a quarter about z gets extents (1, 2, 1).
            Vec3 ax = A.ax[i] * s.half[i];
            e += Vec3{std::fabs(ax.x), std::fabs(ax.y), std::fabs(ax.z)};
        }
        out.center = s.center;
        out.extents = e;
    } else {
        Vec3 r{s.radius, s.radius, s.radius};
        out.set_min_max(component_min(s.a, s.b) - r, component_max(s.a, s.b) + r);
    }
    return out;
}

ColliderShape make_box(Vec3 center, Quat rotation, Vec3 half) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.rotation = rotation;
    s.axes[0] = rotation * Vec3::right();
    s.axes[1] = rotation * Vec3::up();
    s.axes[2] = rotation * Vec3::forward();
    s.half = half;
    // shape_bounds reads the axes and half extents, so they must be filled in first; changing them
    // later leaves aabb stale.
    s.aabb = shape_bounds(s);
    return s;
}

ColliderShape make_capsule(Vec3 a, Vec3 b, float radius) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::max(0.0f, radius);
    s.aabb = shape_bounds(s);
    return s;
}

// The normal points from b to a whichever pair test runs. On a miss the contact is left unwritten.
bool overlap(const ColliderShape& a, const ColliderShape& b, Contact* contact) {
    using K = ColliderShape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return box_box(a, b, contact);
    if (a.kind == K::Capsule && b.kind == K::Capsule) return capsule_capsule(a, b, contact);
    if (a.kind == K::Capsule) return box_capsule(b, a, contact);
    // box_capsule's normal points at the capsule, which is b here.
    if (!box_capsule(a, b, contact)) return false;
    if (contact) contact->normal = -contact->normal;
    return true;
}

// The surface counts as inside, and no contact_slop is added.
bool contains(const ColliderShape& s, Vec3 p) {
    if (s.kind == ColliderShape::Kind::Box) {
        Vec3 l = to_local(s, axes_of(s), p);
        return std::fabs(l.x) <= s.half.x && std::fabs(l.y) <= s.half.y && std::fabs(l.z) <= s.half.z;
    }
    return sqr_length(closest_on_segment(s.a, s.b, p) - p) <= s.radius * s.radius;
}

// A point inside the shape is returned as it is, not moved to the surface.
Vec3 closest_point(const ColliderShape& s, Vec3 p) {
    if (s.kind == ColliderShape::Kind::Box) {
        BoxAxes A = axes_of(s);
        return to_world(s, A, clamp_local(to_local(s, A, p), s.half));
    }
    Vec3 q = closest_on_segment(s.a, s.b, p);
    Vec3 d = p - q;
    float len2 = sqr_length(d);
    if (len2 <= s.radius * s.radius) return p;
    return q + d * (s.radius / std::sqrt(len2));
}

bool ray_shape(const ColliderShape& s, Vec3 o, Vec3 d, float max_distance, float& distance, Vec3& normal) {
    if (s.kind == ColliderShape::Kind::Box) {
        BoxAxes A = axes_of(s);
        Vec3 lo = to_local(s, A, o);
        Vec3 ld{dot(d, A.ax[0]), dot(d, A.ax[1]), dot(d, A.ax[2])};
        // The range covers the whole line, so an entry behind the origin shows up as a negative t0
        // and can be rejected at the end.
        float t0 = -infinity, t1 = infinity;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            float h = s.half[i];
            if (std::fabs(ld[i]) < 1e-12f) {
                if (lo[i] < -h || lo[i] > h) return false;
                continue;
            }
            float u = (-h - lo[i]) / ld[i], v = (h - lo[i]) / ld[i];
            if (u > v) std::swap(u, v);
            // The box is entered at the last of the near planes, so the axis of the largest u
            // names the face that was hit.
            if (u > t0) {
                t0 = u;
                axis = i;
            }
            t1 = std::min(t1, v);
            if (t0 > t1) return false;
        }
        if (axis < 0 || t0 < 0.0f || t0 > max_distance) return false;  // behind, or from inside
        distance = t0;
        // Moving along +axis the ray enters by the negative face, so the normal is turned against
        // the ray.
        normal = A.ax[axis] * (ld[axis] > 0.0f ? -1.0f : 1.0f);
        return true;
    }
    // A capsule is two end spheres joined by a cylinder; the nearest hit among the three is kept.
    float best = infinity;
    float t = 0.0f;
    if (ray_sphere(s.a, s.radius, o, d, t)) best = t;
    if (ray_sphere(s.b, s.radius, o, d, t)) best = std::min(best, t);
    Vec3 ba = s.b - s.a, oa = o - s.a;
    float baba = dot(ba, ba);
    if (baba > 1e-12f) {
        float bard = dot(ba, d), baoa = dot(ba, oa), rdoa = dot(d, oa), oaoa = dot(oa, oa);
        // The cylinder equation is multiplied through by baba to avoid dividing. qa falls to zero
        // for a ray parallel to the axis, which can then meet just the end spheres.
        float qa = baba - bard * bard;
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - s.radius * s.radius * baba;
        float h = qb * qb - qa * qc;
        if (qa > 1e-12f && h >= 0.0f) {
            float tc = (-qb - std::sqrt(h)) / qa;
            // The position along the axis, scaled by baba: between 0 and baba the hit is on the
            // cylinder wall, beyond that the spheres decide.
            float y = baoa + tc * bard;
            if (tc >= 0.0f && y > 0.0f && y < baba) best = std::min(best, tc);
        }
    }
    if (!(best <= max_distance)) return false;
    distance = best;
    Vec3 p = o + d * best;
    normal = normalized(p - closest_on_segment(s.a, s.b, p));
    // A hit on the core segment itself, as with radius 0, has no outward direction.
    if (normal == Vec3{}) normal = -d;
    return true;
}

}  // namespace host::detail
