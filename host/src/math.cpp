/*
 * Vector, quaternion, matrix and colour arithmetic: damped smoothing, Euler and look rotations,
 * slerp, ray-box tests and camera matrices. Quaternions are stored x, y, z, w, and +Z is the
 * forward axis. Zero directions are caught early and give identity or a miss rather than a
 * division by zero. Nothing is remembered between calls, so a caller of smooth_damp must keep the
 * velocity and pass it back each time.
 */
#include "host/math.h"

namespace host {

namespace {

// Polynomial fit of exp(-x), accurate enough for the step sizes a frame produces.
float damp_factor(float omega, float dt) {
    // At x = 1 this gives 1 / 2.715 = 0.368, which agrees with exp(-1) to three places.
    float x = omega * dt;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

Quat from_basis(Vec3 r, Vec3 u, Vec3 f) {
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    // The trace equals 4w² - 1. Each branch solves first for a component known to be large,
    // because the others are divided by it; the identity has trace 3, so s = 4 and w = 1.
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return normalized(q);
}

// Brings an angle into [0, 360): -90 becomes 270. A tiny negative such as -1e-9 rounds up to 360
// when narrowed to float, so the last test turns it into 0.
float wrap360(double degrees) {
    double v = std::fmod(degrees, 360.0);
    if (v < 0.0) v += 360.0;
    float f = static_cast<float>(v);
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

// One step of a critically damped spring in closed form, which stays stable for long steps. With
// dt = 0 the position and velocity come back unchanged, apart from rounding.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float max_speed,
                  float dt) {
    smooth_time = std::max(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float e = damp_factor(omega, dt);
    float original_target = target;
    float max_change = max_speed * smooth_time;
    // Limits speed by shortening the gap the spring sees: with max_speed 10 and smooth_time 0.5, a
    // target 100 away is treated as 5 away. The real target is kept for the overshoot test below.
    float change = clampf(current - target, -max_change, max_change);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never step past the target.
    if ((original_target - current > 0.0f) == (out > original_target)) {
        out = original_target;
        velocity = 0.0f;
    }
    return out;
}

// The same spring on vectors. The gap is clamped by its length rather than per axis, so the speed
// limit does not bend the direction of travel.
Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float max_speed, float dt) {
    smooth_time = std::max(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float e = damp_factor(omega, dt);
    Vec3 original_target = target;
    Vec3 change = clamp_length(current - target, max_speed * smooth_time);
    target = current - change;
    Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    Vec3 out = target + (change + temp) * e;
    // A positive dot product means the result lies beyond the target as seen from the start, the
    // vector form of the overshoot test.
    if (dot(original_target - current, out - original_target) > 0.0f) {
        out = original_target;
        velocity = Vec3{};
    }
    return out;
}

// Returns pitch, yaw and roll in degrees, each in [0, 360). Pitch comes from asin and so spans -90
// to 90 before wrapping: looking 10 degrees the other way reads 350, not -10.
Vec3 to_euler(Quat q) {
    q = normalized(q);
    double x = q.x, y = q.y, z = q.z, w = q.w;
    // Entries of the rotation matrix R = Ry * Rx * Rz, named by row and column.
    double r12 = 2.0 * (y * z - w * x);
    // Rounding can push the entry just past 1, where asin would return NaN.
    double sin_pitch = std::clamp(-r12, -1.0, 1.0);
    double pitch = std::asin(sin_pitch);
    double yaw, roll;
    if (std::fabs(sin_pitch) < 0.999999) {
        double r02 = 2.0 * (x * z + w * y);
        double r22 = 1.0 - 2.0 * (x * x + y * y);
        double r10 = 2.0 * (x * y + w * z);
        double r11 = 1.0 - 2.0 * (x * x + z * z);
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // Gimbal lock: yaw and roll share one axis, so all of it is put in yaw.
        double r20 = 2.0 * (x * z - w * y);
        double r00 = 1.0 - 2.0 * (y * y + z * z);
        yaw = std::atan2(-r20, r00);
        roll = 0.0;
    }
    constexpr double to_deg = 180.0 / 3.14159265358979323846;
    return {wrap360(pitch * to_deg), wrap360(yaw * to_deg), wrap360(roll * to_deg)};
}

// Builds an orthonormal basis around forward; up is only a hint and need not be perpendicular,
// since the true up is recomputed as cross(f, r). A zero forward gives identity.
Quat look_rotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalized(forward);
    if (f == Vec3{}) return Quat::identity();
    Vec3 r = normalized(cross(up, f));
    // Looking along up (or with no usable up): the shortest turn from +Z.
    if (r == Vec3{}) return from_to_rotation(Vec3::forward(), f);
    return from_basis(r, cross(f, r), f);
}

// The shortest rotation that turns one direction into the other; lengths do not matter, and a zero
// vector gives identity.
Quat from_to_rotation(Vec3 from, Vec3 to) {
    Vec3 a = normalized(from), b = normalized(to);
    if (a == Vec3{} || b == Vec3{}) return Quat::identity();
    float d = dot(a, b);
    // For opposite vectors both the cross product and 1 + d vanish, leaving nothing to normalise,
    // so a half turn is built explicitly. The second axis covers a lying along X.
    if (d < -0.999999f) {
        // Opposite: any axis perpendicular to a will do.
        Vec3 axis = cross(Vec3::right(), a);
        if (sqr_length(axis) < 1e-6f) axis = cross(Vec3::up(), a);
        return angle_axis(180.0f, axis);
    }
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), which is the half-angle
    // quaternion up to scale. For 90 degrees both are 1, normalising to 0.7071 each.
    Vec3 c = cross(a, b);
    return normalized(Quat{c.x, c.y, c.z, 1.0f + d});
}

// Values of t outside 0 to 1 extrapolate along the same arc.
Quat slerp_unclamped(Quat a, Quat b, float t) {
    float d = dot(a, b);
    // A quaternion and its negation are the same rotation; flipping one takes the shorter way
    // round.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        // Nearly the same rotation: sin(theta) is too small to divide by.
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(d);
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return normalized(
        Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

// Accepts #rrggbb or #rrggbbaa in either case. The output is written only once every digit has
// parsed, so a failure leaves it untouched. "#ff8000" gives 1, 0.502, 0 and the default alpha of
// 1.
bool color_from_hex(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = digit(text[1 + i * 2]), lo = digit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Slab test: intersects the ray's entry and exit distances over the three axes. The direction is
// normalised first, so distance is in world units whatever the direction's length: a box starting
// 2 ahead gives 2 for direction (0, 0, 5). A miss leaves distance unwritten.
bool Bounds::intersect_ray(const Ray& ray, float& distance) const {
    Vec3 d = normalized(ray.direction);
    if (d == Vec3{}) return false;
    Vec3 lo = min(), hi = max();
    float t_near = -infinity, t_far = infinity;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i];
        // A ray parallel to this pair of faces can't be divided by d[i]; it misses if it starts
        // outside them, and otherwise the axis sets no limit.
        if (std::fabs(d[i]) < 1e-8f) {
            if (o < lo[i] || o > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o) / d[i], t2 = (hi[i] - o) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        t_near = std::max(t_near, t1);
        t_far = std::min(t_far, t2);
        if (t_near > t_far) return false;
    }
    if (t_far < 0.0f) return false;
    // A start inside the box has a negative entry distance, reported as 0.
    distance = std::max(t_near, 0.0f);
    return true;
}

// The columns are the rotated axes, each times its scale, so scale applies before rotation and
// translation. The bottom row stays as Mat4's default constructor leaves it.
Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 scale) {
    Vec3 cols[3] = {rotation * Vec3::right() * scale.x, rotation * Vec3::up() * scale.y,
                    rotation * Vec3::forward() * scale.z};
    Mat4 r;
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = cols[c].x;
        r.at(1, c) = cols[c].y;
        r.at(2, c) = cols[c].z;
    }
    r.at(0, 3) = position.x;
    r.at(1, 3) = position.y;
    r.at(2, 3) = position.z;
    return r;
}

// Inverts the camera's placement directly, without the general inverse: a camera at (0, 0, -10)
// with no rotation puts the world origin at z = 10.
Mat4 Mat4::view(Vec3 position, Quat rotation) {
    Quat inv = inverse(normalized(rotation));
    return trs(inv * -position, inv, Vec3::one());
}

// Looks along +Z, with w taking the view depth. After the divide, near_plane maps to -1 and
// far_plane to 1. The planes must differ and aspect must be non-zero.
Mat4 Mat4::perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane) {
    float f = 1.0f / std::tan(fov_y_degrees * deg2rad * 0.5f);
    Mat4 r = zero();
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (far_plane + near_plane) / (far_plane - near_plane);
    r.at(2, 3) = -2.0f * far_plane * near_plane / (far_plane - near_plane);
    r.at(3, 2) = 1.0f;
    return r;
}

Mat4 inverse(const Mat4& m) {
    // Cofactors from 2x2 sub-determinants of the top and bottom row pairs; double keeps
    // near-singular camera matrices usable.
    auto a = [&m](int r, int c) { return static_cast<double>(m.at(r, c)); };
    double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exactly zero determinant counts as singular; callers can recognise it by the
    // all-zero matrix.
    if (det == 0.0) return Mat4::zero();
    double k = 1.0 / det;
    double b[4][4] = {
        {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
         a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
        {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
         -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
        {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
         a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
        {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
         -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0},
    };
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r.at(row, col) = static_cast<float>(b[row][col] * k);
    }
    return r;
}

}  // namespace host
