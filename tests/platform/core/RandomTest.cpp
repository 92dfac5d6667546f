/*
 * Checks the random draws by sampling them many times and testing bounds, coverage and averages.
 * Each test sets the seed first, so a given generator repeats the same draws on each run and the
 * tolerances do not fail now and then. The integer and float forms of Range differ: the first
 * leaves out the upper bound, the second allows it.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <climits>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <set>

using namespace Platform;

namespace {

TEST(RandomTest, IntegerDrawsExcludeTheUpperBound) {
    Random::Seed(1);
    struct Case {
        int min, max;
    };
    for (const Case& c : {Case{0, 3}, Case{-2, 2}, Case{10, 11}}) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Case{-2, 2} must give exactly the four values -2, -1, 0 and 1.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << "every value below the bound comes up";
    }
    // An empty range and a reversed one both give back the lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which does not fit in an int.
        ASSERT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
    }
}

TEST(RandomTest, FloatDrawsCoverTheWholeClosedRange) {
    Random::Seed(2);
    struct Case {
        float min, max;
    };
    for (const Case& c : {Case{0, 1}, Case{-2, 3}, Case{0.1f, 0.3f}, Case{100, 100.5f}}) {
        // Each starts at the opposite end, so the first draw in range can move both.
        float lo = c.max, hi = c.min;
        for (int i = 0; i < 100000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        float span = c.max - c.min;
        // The extremes must come within a thousandth of the span: for -2 to 3, below -1.995 and
        // above 2.995.
        EXPECT_LT(lo - c.min, span * 1e-3f);
        EXPECT_LT(c.max - hi, span * 1e-3f);
    }
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            // Integers this small convert to float exactly, so the sequences can be compared for
            // equality.
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-1.0f, 1.0f));
            out.push_back(Random::InsideUnitSphere().x);
        }
        return out;
    };
    Random::Seed(123456789012345ull);
    auto first = draw();
    EXPECT_EQ(Random::CurrentSeed(), 123456789012345ull);
    Random::Seed(123456789012345ull);
    EXPECT_EQ(draw(), first);
    // One higher than before, so even neighbouring seeds must give different sequences.
    Random::Seed(123456789012346ull);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, PointsInsideAndOnTheUnitSphereAndCircle) {
    Random::Seed(3);
    glm::vec3 sum(0);
    int farOut = 0;
    for (int i = 0; i < 20000; ++i) {
        glm::vec3 p = Random::InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        sum += p;
        // The comparison adds 1 for a point in the outer shell and 0 otherwise.
        farOut += glm::length(p) > 0.9f;
        ASSERT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-6f);
    }
    EXPECT_LT(glm::length(sum / 20000.0f), 0.02f) << "no direction is favoured";
    // A uniform fill puts 1 - 0.9^3 = 27% of the points in the outer shell.
    EXPECT_NEAR(farOut / 20000.0f, 0.271f, 0.02f);
}

} // namespace
