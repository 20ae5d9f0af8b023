#pragma once

// Vectors, quaternions, colours, bounds and matrices. Left-handed: +X right, +Y up, +Z forward; angles in
// degrees. Euler angles apply Z, then X, then Y.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

namespace host {

inline constexpr float pi = 3.14159265358979323846f;
inline constexpr float deg2rad = pi / 180.0f;
inline constexpr float rad2deg = 180.0f / pi;
inline constexpr float infinity = std::numeric_limits<float>::infinity();

// Shorter vectors normalise to zero instead of dividing by almost nothing.
inline constexpr float normalize_epsilon = 1e-5f;

// ---- scalars ----

inline float clampf(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float clamp01(float v) {
    return clampf(v, 0.0f, 1.0f);
}
inline float lerpf(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline float inverse_lerp(float a, float b, float v) {
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}
inline float sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

inline float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + sign(target - current) * max_delta;
}

// t wrapped into 0..length.
inline float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return clampf(t - std::floor(t / length) * length, 0.0f, length);
}

inline float ping_pong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed turn from current to target, in -180..180.
inline float delta_angle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

inline float move_towards_angle(float current, float target, float max_delta) {
    float d = delta_angle(current, target);
    if (-max_delta < d && d < max_delta) return target;
    return move_towards(current, current + d, max_delta);
}

inline float lerp_angle(float a, float b, float t) {
    return a + delta_angle(a, b) * clamp01(t);
}

// Relative comparison, so it stays meaningful for large values.
inline bool approximately(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}

// Critically damped spring; velocity is carried between calls by the caller.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed, float dt);

// ---- Vec2 ----

struct Vec2 {
    float x = 0, y = 0;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

inline float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float length(Vec2 v) {
    return std::sqrt(dot(v, v));
}
inline Vec2 normalized(Vec2 v) {
    float len = length(v);
    return len < normalize_epsilon ? Vec2{} : v / len;
}

// ---- Vec3 ----

struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    constexpr Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    constexpr Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr Vec3& operator/=(float s) { return *this = *this / s; }
    friend constexpr bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

inline float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The standard formula; in this left-handed space cross(right, up) == forward.
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float sqr_length(Vec3 v) {
    return dot(v, v);
}
inline float length(Vec3 v) {
    return std::sqrt(dot(v, v));
}
inline float distance(Vec3 a, Vec3 b) {
    return length(a - b);
}
inline Vec3 normalized(Vec3 v) {
    float len = length(v);
    return len < normalize_epsilon ? Vec3{} : v / len;
}
inline bool approx_equal(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return sqr_length(a - b) <= eps * eps;
}
inline Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vec3 component_min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
inline Vec3 component_max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
inline Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return lerp_unclamped(a, b, clamp01(t));
}

inline Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
    Vec3 d = target - current;
    float dist = length(d);
    if (dist <= max_delta || dist == 0.0f) return target;
    return current + d / dist * max_delta;
}

// Unsigned angle in 0..180 degrees; 0 when either vector is (nearly) zero.
inline float angle(Vec3 a, Vec3 b) {
    float la = length(a), lb = length(b);
    if (la < normalize_epsilon || lb < normalize_epsilon) return 0.0f;
    return std::acos(clampf(dot(a, b) / (la * lb), -1.0f, 1.0f)) * rad2deg;
}

// Positive when turning from a to b is clockwise seen from the tip of axis (forward to right about up).
inline float signed_angle(Vec3 a, Vec3 b, Vec3 axis) {
    return angle(a, b) * sign(dot(axis, cross(a, b)));
}

inline Vec3 project(Vec3 v, Vec3 on_normal) {
    float sqr = sqr_length(on_normal);
    if (sqr < normalize_epsilon * normalize_epsilon) return {};
    return on_normal * (dot(v, on_normal) / sqr);
}
inline Vec3 project_on_plane(Vec3 v, Vec3 normal) {
    return v - project(v, normal);
}

inline Vec3 clamp_length(Vec3 v, float max_length) {
    if (sqr_length(v) <= max_length * max_length) return v;
    return normalized(v) * max_length;
}

inline Vec3 reflect(Vec3 direction, Vec3 normal) {
    return direction - 2.0f * dot(direction, normal) * normal;
}

Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float max_speed, float dt);

// ---- Quat ----

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    // a * b applies b first, then a.
    friend constexpr Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vec3 operator*(Quat q, Vec3 v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = 2.0f * cross(u, v);
        return v + q.w * t + cross(u, t);
    }
    friend constexpr bool operator==(Quat a, Quat b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

inline float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline Quat normalized(Quat q) {
    float len = std::sqrt(dot(q, q));
    if (len < normalize_epsilon) return Quat::identity();
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}
inline Quat inverse(Quat q) {
    float n = dot(q, q);
    if (n < normalize_epsilon * normalize_epsilon) return Quat::identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// q and -q are the same rotation.
inline bool approx_equal(Quat a, Quat b, float eps = 1e-4f) {
    auto close = [eps](Quat p, Quat q) {
        return std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps && std::fabs(p.z - q.z) <= eps &&
               std::fabs(p.w - q.w) <= eps;
    };
    return close(a, b) || close(a, Quat{-b.x, -b.y, -b.z, -b.w});
}

// Angle in degrees of the rotation that takes a to b.
inline float angle(Quat a, Quat b) {
    float d = std::min(std::fabs(dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * rad2deg;
}

inline Quat angle_axis(float degrees, Vec3 axis) {
    Vec3 n = normalized(axis);
    if (n == Vec3{}) return Quat::identity();
    float half = degrees * deg2rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Z first, then X, then Y.
inline Quat euler(Vec3 degrees) {
    return angle_axis(degrees.y, Vec3::up()) * angle_axis(degrees.x, Vec3::right()) *
           angle_axis(degrees.z, Vec3::forward());
}
inline Quat euler(float x, float y, float z) {
    return euler(Vec3{x, y, z});
}

// Each angle in 0..360; the pitch is folded into -90..90 first, so x reads 0..90 or 270..360.
Vec3 to_euler(Quat q);

// +Z along forward, +Y as close to up as it can be. A zero forward gives the identity.
Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());
Quat from_to_rotation(Vec3 from, Vec3 to);
Quat slerp_unclamped(Quat a, Quat b, float t);
inline Quat slerp(Quat a, Quat b, float t) {
    return slerp_unclamped(a, b, clamp01(t));
}

// Component blend along the short way round, then normalised.
inline Quat lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return normalized(
        Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

inline Quat rotate_towards(Quat from, Quat to, float max_degrees) {
    float a = angle(from, to);
    if (a == 0.0f) return to;
    return slerp(from, to, max_degrees / a);
}

// ---- Color ----

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Slightly warm, as game artwork expects of "yellow".
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    friend constexpr bool operator==(Color p, Color q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    }
};

inline Color lerp(Color p, Color q, float t) {
    t = clamp01(t);
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// "#RRGGBB" or "#RRGGBBAA"; out is left untouched when the text is not one of those.
bool color_from_hex(std::string_view text, Color& out);

// ---- Ray and Bounds ----

struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward();

    Ray() = default;
    // The direction is stored normalised, so distances along the ray are world units.
    Ray(Vec3 from, Vec3 dir) : origin(from), direction(normalized(dir)) {}

    Vec3 point(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size on each axis

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    void set_min_max(Vec3 lo, Vec3 hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }

    bool contains(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool intersects(const Bounds& o) const {
        Vec3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
               hi.z >= olo.z;
    }
    void encapsulate(Vec3 p) { set_min_max(component_min(min(), p), component_max(max(), p)); }
    void encapsulate(const Bounds& o) {
        set_min_max(component_min(min(), o.min()), component_max(max(), o.max()));
    }
    Vec3 closest_point(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return {clampf(p.x, lo.x, hi.x), clampf(p.y, lo.y, hi.y), clampf(p.z, lo.z, hi.z)};
    }
    float sqr_distance(Vec3 p) const { return sqr_length(closest_point(p) - p); }

    // Distance along the (normalised) ray direction to the first hit; 0 when the origin is inside.
    bool intersect_ray(const Ray& ray, float& distance) const;
};

// ---- Mat4 ----

// Column-major: m[column * 4 + row]. Points are column vectors, so a * b applies b first.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 identity() { return {}; }
    static Mat4 zero() {
        Mat4 r;
        std::fill(std::begin(r.m), std::end(r.m), 0.0f);
        return r;
    }

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    // Camera space looks down +Z; clip z maps near..far to -1..1, and w is the view depth.
    static Mat4 perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane);
    // World-to-camera for a camera at a pose (no scale).
    static Mat4 view(Vec3 position, Quat rotation);
    static Mat4 look_at(Vec3 eye, Vec3 target, Vec3 up = Vec3::up()) {
        return view(eye, look_rotation(target - eye, up));
    }

    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
                r.at(row, c) = s;
            }
        }
        return r;
    }

    // Full transform with the perspective divide (skipped when w is 0).
    Vec3 multiply_point(Vec3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        if (w == 0.0f) return {x, y, z};
        return {x / w, y / w, z / w};
    }
    // Affine transform, ignoring the bottom row.
    Vec3 multiply_point3x4(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    // Direction: rotation and scale only.
    Vec3 multiply_vector(Vec3 v) const {
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
                at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
    }
};

inline Mat4 multiply(const Mat4& a, const Mat4& b) {
    return a * b;
}
// General inverse; a singular matrix gives the zero matrix.
Mat4 inverse(const Mat4& a);

}  // namespace host
