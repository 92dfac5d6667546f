/*
 * Checks the quaternion, Euler angle and vector helpers against hand-computed values. Rotations
 * are compared by the angle between them, because one rotation has two quaternions and several
 * Euler triples, while vectors are compared by distance. The expected values fix the conventions:
 * angles in degrees, read back from 0 up to but not including 360, and roll applied first, then
 * pitch, then yaw.
 */
#include "platform/math/Rotation.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vectors.h"

#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    if (glm::length(actual - expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// The dot product of two unit quaternions is the cosine of half the angle between them. Its
// absolute value is used because q and -q are the same rotation, and the cap at 1 keeps rounding
// from pushing acos out of its range and into NaN. For identity against a 90 degree yaw the dot is
// 0.7071, acos gives 45 degrees and doubling gives 90.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

struct EulerCase {
    const char* name;
    glm::vec3 degrees;
    glm::vec3 readBack; // what EulerAngles gives for Euler(degrees)
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, ReadsBackInZeroTo360AndRebuildsTheSameRotation) {
    const EulerCase& c = GetParam();
    glm::quat q = Rotation::Euler(c.degrees);
    glm::vec3 e = Rotation::EulerAngles(q);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        EXPECT_LT(e[i], 360.0f);
    }
    EXPECT_TRUE(Near(e, c.readBack, 0.02f));
    EXPECT_LT(DegreesBetween(Rotation::Euler(e), q), 0.02f);
}

// In the gimbal cases only one combination of yaw and roll matters: looking down it is yaw minus
// roll, 30 - 45 = -15, read as 345; looking up it is yaw plus roll, 30 + 45 = 75.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerTest,
    ::testing::Values(EulerCase{"Identity", {0, 0, 0}, {0, 0, 0}}, EulerCase{"Yaw", {0, 90, 0}, {0, 90, 0}},
                      EulerCase{"NegativeYawWraps", {0, -90, 0}, {0, 270, 0}},
                      EulerCase{"NegativePitchWraps", {-10, 0, 0}, {350, 0, 0}},
                      EulerCase{"Over360Wraps", {0, 450, 0}, {0, 90, 0}},
                      EulerCase{"AllThree", {30, 60, 45}, {30, 60, 45}},
                      EulerCase{"AllThreeNegative", {-30, -60, -45}, {330, 300, 315}},
                      EulerCase{"PitchBeyond90FlipsYawAndRoll", {120, 0, 0}, {60, 180, 180}},
                      EulerCase{"NearlyStraightDown", {89.9f, 30, 20}, {89.9f, 30, 20}},
                      EulerCase{"NearlyStraightUp", {-89.95f, 200, 10}, {270.05f, 200, 10}},
                      // Straight up or down: roll folds into yaw, and roll reads 0.
                      EulerCase{"GimbalDown", {90, 30, 0}, {90, 30, 0}},
                      EulerCase{"GimbalDownWithRoll", {90, 30, 45}, {90, 345, 0}},
                      EulerCase{"GimbalUpWithRoll", {-90, 30, 45}, {270, 75, 0}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(RotationTest, EulerComposesYawPitchRollWithRollAppliedFirst) {
    glm::vec3 e(30, 60, 45);
    glm::quat composed = Rotation::AngleAxis(e.y, Vectors::Up) * Rotation::AngleAxis(e.x, Vectors::Right) *
                         Rotation::AngleAxis(e.z, Vectors::Forward);
    EXPECT_LT(DegreesBetween(Rotation::Euler(e), composed), 1e-3f);

    struct Case {
        glm::vec3 euler, input, output;
    };
    // The cases with two angles catch a wrong order. With {90, 0, 90}, roll takes right to up and
    // pitch then takes up to forward; pitch first would leave right alone, and roll would end at
    // up.
    for (const Case& c :
         {Case{{0, 90, 0}, Vectors::Forward, Vectors::Right},
          Case{{90, 0, 0}, Vectors::Forward, Vectors::Down}, Case{{0, 0, 90}, Vectors::Right, Vectors::Up},
          Case{{90, 90, 0}, Vectors::Forward, Vectors::Down}, Case{{0, 90, 90}, Vectors::Right, Vectors::Up},
          Case{{90, 0, 90}, Vectors::Right, Vectors::Forward}}) {
        SCOPED_TRACE(glm::to_string(c.euler));
        EXPECT_TRUE(Near(Rotation::Euler(c.euler) * c.input, c.output));
    }
}

TEST(RotationTest, LookRotationFacesTheDirectionWithUpAsCloseAsPossible) {
    struct Case {
        glm::vec3 forward, up;
    };
    for (const Case& c : {Case{{1, 0, 0}, Vectors::Up}, Case{{0, 0, -1}, Vectors::Up},
                          Case{{1, 1, 1}, Vectors::Up}, Case{{0, -3, 0.001f}, Vectors::Up},
                          Case{{0, 1, 0}, Vectors::Up}, Case{{0, 0, 1}, Vectors::Right}}) {
        SCOPED_TRACE(glm::to_string(c.forward));
        glm::quat q = Rotation::LookRotation(c.forward, c.up);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vectors::Forward, glm::normalize(c.forward)));
        glm::vec3 up = q * Vectors::Up;
        EXPECT_NEAR(glm::dot(up, q * Vectors::Forward), 0.0f, 1e-5f);
        // A forward nearly parallel to up leaves the roll open, so the up checks are skipped. For
        // {0, -3, 0.001} the cross product is only 0.001 long, while {1, 1, 1} gives about 1.41
        // and is checked.
        if (glm::length(glm::cross(c.forward, c.up)) > 0.1f) {
            EXPECT_NEAR(glm::dot(q * Vectors::Right, c.up), 0.0f, 1e-4f) << "no roll away from the given up";
            EXPECT_GT(glm::dot(up, c.up), 0.0f);
        }
    }
    EXPECT_EQ(Rotation::LookRotation(glm::vec3(0)), Rotation::Identity());
    // Straight down, built another way: the gimbal read-back still has no roll.
    glm::vec3 down = Rotation::EulerAngles(Rotation::LookRotation(Vectors::Down, Vectors::Forward));
    EXPECT_TRUE(Near(down, glm::vec3(90, 0, 0), 0.01f));
    EXPECT_TRUE(Near(Rotation::EulerAngles(Rotation::LookRotation(Vectors::Right)), glm::vec3(0, 90, 0)));
}

TEST(RotationTest, RotateTowardsStepsAtMostTheGivenAngleAndLandsExactly) {
    glm::quat from = Rotation::Identity();
    glm::quat to = Rotation::Euler(0, 90, 0);
    glm::quat q = from;
    int steps = 0;
    // Steps of 20 degrees reach 20, 40, 60 and 80, and the fifth covers the last 10 and lands on
    // the target. The loop ends only at a measured distance of 0, so the limit of 100 turns a step
    // that never arrives into a failure instead of a hang.
    while (DegreesBetween(q, to) > 0 && steps < 100) {
        glm::quat next = Rotation::RotateTowards(q, to, 20);
        EXPECT_LE(DegreesBetween(q, next), 20.01f);
        q = next;
        ++steps;
    }
    EXPECT_EQ(steps, 5);
    EXPECT_LT(DegreesBetween(q, to), 1e-3f);
    EXPECT_LT(DegreesBetween(Rotation::RotateTowards(from, to, 30), Rotation::Euler(0, 30, 0)), 0.01f);
    EXPECT_LT(DegreesBetween(Rotation::RotateTowards(from, to, 0), from), 1e-3f);
    EXPECT_NEAR(Rotation::Angle(from, to), 90.0f, 1e-3f);
}

TEST(RotationTest, SlerpClampsAndTakesTheShortWay) {
    glm::quat a = Rotation::Euler(0, 10, 0);
    glm::quat b = Rotation::Euler(0, 350, 0);
    EXPECT_LT(DegreesBetween(Rotation::Slerp(a, b, 0.5f), Rotation::Identity()), 0.01f)
        << "halfway between 10 and 350 degrees is 0, not 180";
    EXPECT_LT(DegreesBetween(Rotation::Slerp(a, -b, 0.5f), Rotation::Identity()), 0.01f);
    EXPECT_LT(DegreesBetween(Rotation::Slerp(a, b, 2.0f), b), 0.01f);
    EXPECT_LT(DegreesBetween(Rotation::Slerp(a, b, -1.0f), a), 0.01f);
    // From 10 degrees the short way to 350 is -20, so twice that ends at -30, which is 330.
    EXPECT_LT(DegreesBetween(Rotation::SlerpUnclamped(a, b, 2.0f), Rotation::Euler(0, 330, 0)), 0.01f);
}

TEST(RotationTest, AngleHelpers) {
    struct Case {
        float current, target, delta;
    };
    // 10 to 350 is 340, which wraps to -20; a half turn is reported as +180, and 540 loses one
    // full turn first.
    for (const Case& c : {Case{0, 90, 90}, Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180},
                          Case{0, 540, 180}, Case{-720, 45, 45}}) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " to " << c.target;
    }
    EXPECT_NEAR(Vectors::SignedAngle(Vectors::Forward, Vectors::Right, Vectors::Up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vectors::SignedAngle(Vectors::Forward, Vectors::Left, Vectors::Up), -90.0f, 1e-4f);
    EXPECT_EQ(Vectors::Angle(glm::vec3(0), Vectors::Up), 0.0f);
    EXPECT_TRUE(Near(Vectors::MoveTowards(glm::vec3(0), glm::vec3(10, 0, 0), 3), glm::vec3(3, 0, 0)));
    EXPECT_TRUE(Near(Vectors::MoveTowards(glm::vec3(0), glm::vec3(1, 0, 0), 3), glm::vec3(1, 0, 0)));
}

} // namespace
