/*
 * Pins down the conventions of the host's math types: left-handed axes, angles in degrees, Euler
 * order Z then X then Y, and products that apply the right operand first. Many tests walk a table
 * of cases with results worked out by hand, while others check a property such as a round trip or
 * a bound. Degenerate input gets particular attention, since zero vectors, gimbal lock and
 * singular matrices must give a defined result rather than NaN. Expected values are compared
 * exactly where the result should be exact and with a tolerance elsewhere.
 */
#include "host/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace host {
namespace {

bool finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Euler readings compared modulo 360, so 359.9999 and 0 agree.
void expect_angles(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(delta_angle(got.x, want.x), 0.0f, 1e-2f) << what << " x=" << got.x;
    EXPECT_NEAR(delta_angle(got.y, want.y), 0.0f, 1e-2f) << what << " y=" << got.y;
    EXPECT_NEAR(delta_angle(got.z, want.z), 0.0f, 1e-2f) << what << " z=" << got.z;
}

TEST(MathVec3, CrossAndSignedAngleFollowLeftHandedAxes) {
    EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
    // Turning from forward to right about up counts as positive, so the same turn to the left is
    // -90.
    EXPECT_FLOAT_EQ(signed_angle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f);
    EXPECT_FLOAT_EQ(signed_angle(Vec3::forward(), Vec3::left(), Vec3::up()), -90.0f);
    EXPECT_FLOAT_EQ(angle(Vec3::forward(), Vec3::back()), 180.0f);
    // A zero vector has no direction; the angle is defined as 0 rather than NaN.
    EXPECT_EQ(angle(Vec3::zero(), Vec3::forward()), 0.0f);
}

TEST(MathVec3, NearZeroNormalisesToZeroNeverNaN) {
    // A length of 1e-6 already counts as zero, which avoids blowing rounding noise up into a unit
    // vector.
    EXPECT_EQ(normalized(Vec3{1e-6f, 0, 0}), Vec3::zero());
    EXPECT_EQ(normalized(Vec3::zero()), Vec3::zero());
    EXPECT_EQ(normalized(Vec2{}), Vec2{});
    // An all-zero quaternion is not a rotation, so it falls back to identity rather than staying
    // zero.
    EXPECT_EQ(normalized(Quat{0, 0, 0, 0}), Quat::identity());
    EXPECT_TRUE(approx_equal(normalized(Vec3{0, 3, 4}), Vec3{0, 0.6f, 0.8f}));
    // Projection divides by the squared length of the axis, so a zero axis needs its own answer.
    EXPECT_EQ(project(Vec3::one(), Vec3::zero()), Vec3::zero());
}

TEST(MathVec3, ProjectionsClampAndReflect) {
    Vec3 v{3, 4, 5};
    // The length of the axis cancels out: the dot product is 8, divided by the squared length 4
    // gives 2, and 2 * (0, 2, 0) is (0, 4, 0).
    EXPECT_TRUE(approx_equal(project(v, Vec3{0, 2, 0}), Vec3{0, 4, 0}));
    EXPECT_TRUE(approx_equal(project_on_plane(v, Vec3::up()), Vec3{3, 0, 5}));
    // The input is about 7.07 long and is cut to 2, while a vector already within the limit comes
    // back unchanged.
    EXPECT_NEAR(length(clamp_length(v, 2.0f)), 2.0f, 1e-5f);
    EXPECT_EQ(clamp_length(Vec3{1, 0, 0}, 2.0f), (Vec3{1, 0, 0}));
    EXPECT_TRUE(approx_equal(reflect(Vec3{1, -1, 0}, Vec3::up()), Vec3{1, 1, 0}));
    // lerp limits the factor to 1, so 2 gives the end point; lerp_unclamped goes on past it.
    EXPECT_EQ(lerp(Vec3::zero(), Vec3::one(), 2.0f), Vec3::one());
    EXPECT_EQ(lerp_unclamped(Vec3::zero(), Vec3::one(), 2.0f), (Vec3{2, 2, 2}));
}

TEST(MathMoveTowards, NeverOvershoots) {
    struct Case {
        float current, target, max_delta, want;
    };
    const Case cases[] = {{0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, -2, 5, -2}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(move_towards(c.current, c.target, c.max_delta), c.want)
            << c.current << "->" << c.target;
        // The same numbers go through the vector overload along x, so both versions must agree on
        // every case.
        Vec3 got = move_towards(Vec3{c.current, 0, 0}, Vec3{c.target, 0, 0}, c.max_delta);
        EXPECT_TRUE(approx_equal(got, Vec3{c.want, 0, 0})) << c.current << "->" << c.target;
    }
}

TEST(MathScalar, AnglesWrapTheShortWay) {
    struct Case {
        float a, b, delta;
    };
    // The result is the shortest signed turn. 10 to 350 is -20 rather than 340, 540 reduces to
    // 180, and -190 is the same as +170. An exact half turn comes out as +180.
    const Case cases[] = {{10, 350, -20}, {350, 10, 20},  {0, 180, 180},
                          {0, 540, 180},  {-720, 90, 90}, {0, -190, 170}};
    for (const Case& c : cases) EXPECT_NEAR(delta_angle(c.a, c.b), c.delta, 1e-4f) << c.a << "->" << c.b;

    // The result is not wrapped: on the way from 350 to 10 it may pass 360. Reaching the target
    // returns the target as given (10), but lerp_angle returns start plus turn, 350 + 20 = 370,
    // with its factor clamped to 1.
    EXPECT_FLOAT_EQ(move_towards_angle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(move_towards_angle(350, 10, 50), 10);
    EXPECT_FLOAT_EQ(lerp_angle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(lerp_angle(350, 10, 3.0f), 370);
}

TEST(MathScalar, HelpersAtTheirEdges) {
    // Negative input wraps upwards, -1 + 3 = 2, and an exact multiple (3 * 2.5) gives 0, so the
    // length itself is not in the range.
    EXPECT_FLOAT_EQ(repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(repeat(7.5f, 2.5f), 0.0f);
    // The value rises to 2 and falls back over a period of 4: 3 is one step into the fall, and 5
    // is 1 into the next rise.
    EXPECT_FLOAT_EQ(ping_pong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(ping_pong(5.0f, 2.0f), 1.0f);
    // An empty range would divide by zero, so it yields 0. Outside the range the result is
    // clamped, so 9 gives 1.
    EXPECT_EQ(inverse_lerp(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(inverse_lerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(inverse_lerp(2, 4, 9), 1.0f);
    EXPECT_EQ(sign(0.0f), 1.0f);
    EXPECT_EQ(sign(-0.5f), -1.0f);
    // The tolerance grows with the size of the numbers: 0.5 apart is equal at a million, while
    // 0.001 apart is not at 1.
    EXPECT_TRUE(approximately(1000000.0f, 1000000.5f));
    EXPECT_FALSE(approximately(1.0f, 1.001f));
}

TEST(MathSmoothDamp, ConvergesWithoutOvershoot) {
    // smooth_damp keeps its state in the velocity passed by reference, so the scalar and the
    // vector each need their own, carried from call to call.
    float value = 0.0f, velocity = 0.0f, previous = 0.0f;
    Vec3 pos, vel;
    for (int i = 0; i < 300; ++i) {
        value = smooth_damp(value, 10.0f, velocity, 0.3f, infinity, 1.0f / 60.0f);
        pos = smooth_damp(pos, Vec3{0, 0, 10}, vel, 0.3f, infinity, 1.0f / 60.0f);
        ASSERT_GE(value, previous);
        ASSERT_LE(value, 10.0f);
        ASSERT_LE(pos.z, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_TRUE(approx_equal(pos, Vec3{0, 0, 10}, 1e-3f));

    // A step far longer than the smoothing time lands on the target instead of past it.
    velocity = 50.0f;
    // With this velocity a one-second step would run well past 10. The result is held at the
    // target and the velocity cleared, so the next call does not start moving again.
    EXPECT_FLOAT_EQ(smooth_damp(9.0f, 10.0f, velocity, 0.05f, infinity, 1.0f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    // max_speed caps how far one frame can move.
    velocity = 0.0f;
    float moved = 0.0f;
    for (int i = 0; i < 60; ++i) {
        float next = smooth_damp(moved, 100.0f, velocity, 0.1f, 2.0f, 1.0f / 60.0f);
        // At 2 units per second, one frame may cover at most 2 / 60, about 0.033; the small extra
        // allows for rounding.
        ASSERT_LE(next - moved, 2.0f / 60.0f + 1e-5f);
        moved = next;
    }
}

TEST(MathQuat, CompositionAppliesRightOperandFirst) {
    Quat yaw = angle_axis(90, Vec3::up()), pitch = angle_axis(90, Vec3::right());
    // pitch turns forward to down; yaw then leaves down alone.
    EXPECT_TRUE(approx_equal((yaw * pitch) * Vec3::forward(), Vec3::down()));
    // In the other order yaw acts first and turns forward to right, which is the pitch axis, so
    // pitch leaves it there.
    EXPECT_TRUE(approx_equal((pitch * yaw) * Vec3::forward(), Vec3::right()));
    EXPECT_TRUE(approx_equal(inverse(yaw) * (yaw * Vec3{1, 2, 3}), Vec3{1, 2, 3}));
    Quat q = euler(10, 20, 30);
    // Negating all four components describes the same rotation, so the comparison must treat both
    // as equal.
    EXPECT_TRUE(approx_equal(q, Quat{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_FALSE(approx_equal(q, Quat::identity()));
    EXPECT_NEAR(angle(Quat::identity(), yaw), 90.0f, 1e-3f);
}

TEST(MathEuler, AppliesZThenXThenY) {
    struct Case {
        Vec3 degrees, v, want;
    };
    // Tracing 90, 90, 90 on up: Z turns up to left, X leaves left alone, and Y turns left to
    // forward. Right goes to up, then forward, then back to right.
    const Case cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},
        {{0, 0, 90}, Vec3::right(), Vec3::up()},
        // Any other order gives a different answer for these three.
        {{90, 90, 90}, Vec3::forward(), Vec3::down()},
        {{90, 90, 90}, Vec3::up(), Vec3::forward()},
        {{90, 90, 90}, Vec3::right(), Vec3::right()},
        {{0, 90, 90}, Vec3::right(), Vec3::up()},
    };
    for (const Case& c : cases) {
        Vec3 got = euler(c.degrees) * c.v;
        EXPECT_TRUE(approx_equal(got, c.want)) << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z
                                               << " got " << got.x << "," << got.y << "," << got.z;
    }
}

TEST(MathEuler, ReadsBackInEngineRanges) {
    struct Case {
        Vec3 in, want;
    };
    // An x beyond 90 degrees from level is read back as its mirror, with y and z turned by 180:
    // 100, 30, 0 becomes 180 - 100 = 80, 210, 180. In the same way -100 becomes 280.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},    {{80, 200, 300}, {80, 200, 300}}, {{300, 45, 5}, {300, 45, 5}},
        {{100, 0, 0}, {80, 180, 180}},   {{100, 30, 0}, {80, 210, 180}},   {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},      {{0, 0, -45}, {0, 0, 315}},       {{370, 720, -360}, {10, 0, 0}},
        {{-100, 0, 0}, {280, 180, 180}},
    };
    for (const Case& c : cases) {
        Vec3 got = to_euler(euler(c.in));
        for (float a : {got.x, got.y, got.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // Pitch stays within 90 degrees of level, which in the 0 to 360 range means up to 90 or
        // from 270.
        EXPECT_TRUE(got.x <= 90.0f || got.x >= 270.0f);
        expect_angles(got, c.want, "euler");
    }
}

TEST(MathEuler, GimbalLockGivesTheSameRotationWithoutNaN) {
    // With x at 90 or -90, the Y and Z turns share an axis, so many angle pairs give one rotation.
    // The rebuilt rotation is therefore compared, not the angles.
    for (Vec3 in : {Vec3{90, 30, 20}, Vec3{-90, 30, 20}, Vec3{90, 0, 0}}) {
        Quat q = euler(in);
        Vec3 got = to_euler(q);
        ASSERT_TRUE(std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.z));
        EXPECT_TRUE(approx_equal(euler(got), q, 1e-3f)) << in.x << "," << in.y << "," << in.z;
    }
}

TEST(MathLookRotation, PointsForwardAndKeepsUpWherePossible) {
    EXPECT_EQ(look_rotation(Vec3::zero()), Quat::identity());
    EXPECT_TRUE(approx_equal(look_rotation(Vec3::forward()), Quat::identity()));

    // Up and down are parallel to the default up vector, where no sideways axis can be derived
    // from the two; they must still give a finite unit rotation.
    const Vec3 directions[] = {Vec3::right(), Vec3::back(), {1, 1, 1}, {-3, -1, 2}, Vec3::up(), Vec3::down()};
    for (Vec3 dir : directions) {
        Quat q = look_rotation(dir);
        ASSERT_TRUE(finite(q));
        EXPECT_NEAR(dot(q, q), 1.0f, 1e-4f);
        EXPECT_TRUE(approx_equal(q * Vec3::forward(), normalized(dir)));
        Vec3 up = q * Vec3::up();
        EXPECT_NEAR(dot(up, normalized(dir)), 0.0f, 1e-4f);
        // Unless looking straight along up, the roll keeps the object's up on the world-up side.
        if (std::fabs(normalized(dir).y) < 0.99f) {
            EXPECT_GT(up.y, 0.0f);
        }
    }
    // With right as the up hint, the view direction stays the same and the object rolls until its
    // up points right.
    EXPECT_TRUE(approx_equal(look_rotation(Vec3::forward(), Vec3::right()) * Vec3::up(), Vec3::right()));
}

TEST(MathQuat, FromToAndRotateTowards) {
    struct Case {
        Vec3 from, to;
    };
    // Opposite vectors have no unique turning axis, so the test checks where the vector lands
    // rather than the quaternion. The second pair is not of unit length, which must not matter.
    const Case cases[] = {{Vec3::forward(), Vec3::right()},
                          {{1, 2, 3}, {-2, 0, 1}},
                          {Vec3::forward(), Vec3::back()},
                          {Vec3::right(), Vec3::left()}};
    for (const Case& c : cases) {
        Quat q = from_to_rotation(c.from, c.to);
        ASSERT_TRUE(finite(q));
        EXPECT_TRUE(approx_equal(q * normalized(c.from), normalized(c.to)));
    }

    Quat target = angle_axis(90, Vec3::up());
    Quat step = rotate_towards(Quat::identity(), target, 30);
    // Each call turns by at most the given angle, 30 of the 90 degrees here, and a limit of 500
    // stops at the target.
    EXPECT_NEAR(angle(Quat::identity(), step), 30.0f, 1e-2f);
    EXPECT_TRUE(approx_equal(rotate_towards(Quat::identity(), target, 500), target));
}

TEST(MathQuat, SlerpHitsEndpointsAndTakesTheShortWay) {
    Quat a = euler(0, 10, 0), b = euler(0, 130, 0);
    EXPECT_TRUE(approx_equal(slerp(a, b, 0), a));
    EXPECT_TRUE(approx_equal(slerp(a, b, 1), b));
    EXPECT_TRUE(approx_equal(slerp(a, b, 5), b));
    EXPECT_TRUE(approx_equal(slerp(a, b, -1), a));
    EXPECT_TRUE(approx_equal(slerp(a, b, 0.5f), euler(0, 70, 0)));
    // The negated quaternion is the same rotation but has a negative dot product with a. Without a
    // sign flip the path would go the long way round, and the midpoint would be 250 degrees
    // instead of 70.
    EXPECT_TRUE(approx_equal(slerp(a, Quat{-b.x, -b.y, -b.z, -b.w}, 0.5f), euler(0, 70, 0)));
    EXPECT_TRUE(approx_equal(lerp(a, b, 1), b));
    // Equal inputs have no angle between them, where the plain slerp formula divides by a sine of
    // zero.
    EXPECT_TRUE(approx_equal(slerp(a, a, 0.5f), a));
}

TEST(MathColor, ParsesHexAndLerps) {
    struct Case {
        const char* text;
        bool ok;
        Color want;
    };
    // Six or eight digits in either case are accepted after a required "#", the last pair being
    // alpha: 80 is 128 of 255. Other lengths and non-hex digits fail.
    const Case cases[] = {
        {"#FF0000", true, Color::red()},
        {"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
        {"#000000", true, Color::black()},
        {"FF0000", false, {}},
        {"#FF00", false, {}},
        {"#GG0000", false, {}},
        {"#FF0000F", false, {}},
    };
    for (const Case& c : cases) {
        // Gray is a marker: a failed parse must leave the output as it was.
        Color out = Color::gray();
        EXPECT_EQ(color_from_hex(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.want : Color::gray()) << c.text;
    }
    EXPECT_EQ(lerp(Color::black(), Color::white(), 2.0f), Color::white());
    EXPECT_EQ(lerp(Color::clear(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(MathBounds, RayHitsFromOutsideAndInside) {
    const Bounds box{{0, 0, 10}, {1, 1, 1}};
    struct Case {
        Vec3 origin, direction;
        bool hit;
        float distance;
    };
    // The box spans z 9 to 11, so a ray from the origin hits at 9. A ray starting inside reports
    // 0, and from x = 3 the face at x = 1 is 2 away. The slanted ray meets z = 9 at x = 0.9, still
    // within the box.
    const Case cases[] = {
        {{0, 0, 0}, Vec3::forward(), true, 9},
        {{0, 0, 0}, {0, 0, 5}, true, 9},  // direction need not be unit
        {{0, 0, 10}, Vec3::up(), true, 0},
        {{0, 0, 0}, Vec3::back(), false, 0},
        {{0, 5, 0}, Vec3::forward(), false, 0},
        {{3, 0, 10}, Vec3::left(), true, 2},
        {{0, 0, 0}, {1, 0, 10}, true, 9.0f * std::sqrt(1.01f)},
        {{0, 0, 0}, Vec3::zero(), false, 0},
    };
    for (const Case& c : cases) {
        Ray ray;
        // The fields are set one by one because the constructor normalises the direction, which
        // would hide the (0, 0, 5) case.
        ray.origin = c.origin;
        ray.direction = c.direction;
        float d = -1;
        EXPECT_EQ(box.intersect_ray(ray, d), c.hit) << c.origin.x << "," << c.origin.y << "," << c.origin.z;
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f);
        }
    }
    Ray r(Vec3::zero(), Vec3{0, 0, 4});
    // The direction of length 4 was normalised on construction, so point(2) is 2 units away, not
    // 8.
    EXPECT_EQ(r.point(2), (Vec3{0, 0, 2}));
}

TEST(MathBounds, ContainmentAndGrowth) {
    Bounds b{{0, 0, 0}, {1, 1, 1}};
    // Faces belong to the box, so points on them are contained, and two boxes that meet at x = 1
    // intersect.
    EXPECT_TRUE(b.contains({1, -1, 0.5f}));
    EXPECT_FALSE(b.contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.intersects(Bounds{{2, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(b.intersects(Bounds{{2.5f, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(b.closest_point({5, 0.5f, -3}), (Vec3{1, 0.5f, -1}));
    // The nearest point is (1, 1, 0), so the offset is 3 and 4 and the squared distance 9 + 16.
    EXPECT_FLOAT_EQ(b.sqr_distance({4, 5, 0}), 25.0f);
    // Growing to x = 3 moves one face alone; the others stay put, so the centre shifts along with
    // the size.
    b.encapsulate(Vec3{3, 0, 0});
    EXPECT_EQ(b.min(), (Vec3{-1, -1, -1}));
    EXPECT_EQ(b.max(), (Vec3{3, 1, 1}));
    EXPECT_EQ(b.size(), (Vec3{4, 2, 2}));
}

void expect_identity(const Mat4& m) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.at(r, c), r == c ? 1.0f : 0.0f, 1e-4f) << r << "," << c;
    }
}

TEST(MathMat4, InverseUndoesTheMatrix) {
    Mat4 model = Mat4::trs({1, -2, 3}, euler(20, 40, 60), {2, 0.5f, 3});
    expect_identity(inverse(model) * model);
    expect_identity(model * inverse(model));
    // A projection has a last row unlike that of a plain transform, so this needs a full 4x4
    // inverse.
    Mat4 camera = Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 1000) * Mat4::view({5, 2, -4}, euler(10, 30, 0));
    expect_identity(inverse(camera) * camera);
    Vec3 p{1, 2, 3};
    // The order is scale, rotate, translate: (1, 2, 3) scales to (2, 1, 9), is rotated and then
    // moved. multiply_vector leaves the move out.
    EXPECT_TRUE(approx_equal(model.multiply_point(p), euler(20, 40, 60) * Vec3{2, 1, 9} + Vec3{1, -2, 3}));
    EXPECT_TRUE(approx_equal(model.multiply_vector(p), euler(20, 40, 60) * Vec3{2, 1, 9}));

    // Zero scale on y flattens the matrix so that it has no inverse; the answer is all zeros
    // instead of infinities.
    Mat4 flat = Mat4::trs({}, Quat::identity(), {1, 0, 1});
    for (float v : inverse(flat).m) EXPECT_EQ(v, 0.0f);
}

TEST(MathMat4, PerspectiveMapsWorldToViewportAndBack) {
    Vec3 eye{2, 3, -5};
    Quat rot = euler(15, -40, 0);
    Mat4 view_proj = Mat4::perspective(60, 2.0f, 0.5f, 100) * Mat4::view(eye, rot);

    Vec3 ahead = view_proj.multiply_point(eye + rot * Vec3{0, 0, 20});
    // Projected coordinates run from -1 to 1; times 0.5 plus 0.5 gives the 0 to 1 viewport, with
    // the centre at 0.5.
    EXPECT_NEAR(ahead.x * 0.5f + 0.5f, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.y * 0.5f + 0.5f, 0.5f, 1e-4f);
    // Depth maps the near plane at 0.5 to -1 and the far plane at 100 to 1.
    EXPECT_NEAR(view_proj.multiply_point(eye + rot * Vec3{0, 0, 0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(view_proj.multiply_point(eye + rot * Vec3{0, 0, 100}).z, 1.0f, 1e-3f);

    // Right and up of the camera land right and up on screen; the top edge is half the vertical fov away.
    Vec3 upper_right = view_proj.multiply_point(eye + rot * Vec3{1, 1, 10});
    EXPECT_GT(upper_right.x, 0.0f);
    EXPECT_GT(upper_right.y, 0.0f);
    // Half the 60 degree view at depth 10 is about 5.77 high. The aspect of 2 makes the right edge
    // twice as far out.
    float edge = 10.0f * std::tan(30.0f * deg2rad);
    EXPECT_NEAR(view_proj.multiply_point(eye + rot * Vec3{0, edge, 10}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(view_proj.multiply_point(eye + rot * Vec3{2 * edge, 0, 10}).x, 1.0f, 1e-4f);

    Vec3 world{4, 1, 7};
    // The round trip works because multiply_point divides by w in both directions.
    Vec3 back = inverse(view_proj).multiply_point(view_proj.multiply_point(world));
    EXPECT_TRUE(approx_equal(back, world, 1e-2f));

    Mat4 look = Mat4::look_at(eye, world);
    // look_at builds a view matrix: the target ends up straight ahead on +Z, at its distance from
    // the eye.
    EXPECT_TRUE(approx_equal(look.multiply_point(world), Vec3{0, 0, distance(eye, world)}, 1e-3f));
}

}  // namespace
}  // namespace host
