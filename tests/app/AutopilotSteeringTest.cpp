#include "AutopilotSteering.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct SteeringCase {
    const char* name;
    WorldView view;
    std::vector<int> blocked; // indices of the directions with scenery close
    glm::vec2 previous;
    glm::vec2 expected;     // the way the hero should go, roughly
    float toleranceDegrees; // how far off it may be
};

glm::vec2 East{1, 0}, West{-1, 0}, North{0, 1}, South{0, -1};

WorldView View(std::vector<glm::vec2> enemies, std::vector<glm::vec2> experience = {},
               std::vector<glm::vec2> hearts = {}, float health = 1, glm::vec2 hero = {0, 0}) {
    WorldView view;
    view.hero = hero;
    view.enemies = std::move(enemies);
    view.experience = std::move(experience);
    view.hearts = std::move(hearts);
    view.health = health;
    return view;
}

// The same view for a hero whose skills hit at `range`.
WorldView Fighting(float range, std::vector<glm::vec2> enemies, std::vector<glm::vec2> experience = {}) {
    WorldView view = View(std::move(enemies), std::move(experience));
    view.fightingRange = range;
    return view;
}

class Steering : public ::testing::TestWithParam<SteeringCase> {};

} // namespace

TEST_P(Steering, GoesWhereAPlayerWould) {
    const SteeringCase& c = GetParam();
    std::vector<bool> blocked(AutopilotSteering::Directions, false);
    for (int i : c.blocked) {
        blocked[static_cast<size_t>(i)] = true;
    }
    glm::vec2 chosen = AutopilotSteering::Choose(c.view, blocked, c.previous);
    float degrees =
        std::acos(std::clamp(glm::dot(chosen, c.expected), -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>;
    EXPECT_LE(degrees, c.toleranceDegrees) << "chose (" << chosen.x << ", " << chosen.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Steering,
    ::testing::Values(
        // A pack on one side: run the other way.
        SteeringCase{"AwayFromAPack", View({{4, 0}, {5, 1}, {5, -1}, {6, 0}}), {}, North, West, 60},
        // Enemies on three sides: out through the open one.
        SteeringCase{
            "OutThroughTheGap", View({{5, 0}, {-5, 0}, {0, -5}, {4, -4}, {-4, -4}}), {}, East, North, 35},
        // Nothing near: keep on toward an experience item.
        SteeringCase{"ToTheExperience", View({}, {{0, -8}}), {}, East, South, 25},
        // An item behind a pack is not worth it.
        SteeringCase{
            "NotThroughAPackForAnItem", View({{0, 3}, {1, 3}, {-1, 3}}, {{0, 10}}), {}, North, South, 90},
        // Hurt, a heart outweighs an item the other way.
        SteeringCase{"HurtGoesForTheHeart", View({}, {{8, 0}}, {{-8, 0}}, 0.3f), {}, North, West, 25},
        // Healthy, the heart is left for later.
        SteeringCase{"HealthyLeavesTheHeart", View({}, {{8, 0}}, {{-8, 0}}, 1.0f), {}, North, East, 25},
        // A wall ahead and to one side: it turns the open way instead of running into it.
        SteeringCase{"NotIntoScenery", View({}), {0, 1, 15, 14, 13}, East, North, 50},
        // Near the arena's edge with nothing around, it heads back in.
        SteeringCase{"BackFromTheEdge", View({}, {}, {}, 1.0f, {27, 0}), {}, North, West, 80},
        // With skills that hit close, the pack it would flee is where its skills work: it
        // closes in to brush past the pack's edge.
        SteeringCase{"ACloseFighterGoesToThePack",
                     Fighting(2.2f, {{6, 0}, {7, 1}, {7, -1}, {8, 0}}),
                     {},
                     North,
                     East,
                     60},
        // Still, a fighter does not run into the enemies right in front of it.
        SteeringCase{"AFighterDodgesContact",
                     Fighting(2.2f, {{1.2f, 0}, {1.6f, 0.4f}, {1.6f, -0.4f}}),
                     {},
                     East,
                     West,
                     110},
        // Nothing within its reach: it seeks the nearest enemy out rather than an empty arena.
        SteeringCase{
            "AFighterHuntsTheNearestEnemy", Fighting(4.5f, {{0, 16}, {-15, -15}}), {}, East, North, 50},
        // An item beside a fight is still picked up on the way.
        SteeringCase{
            "AFighterTakesTheExperience", Fighting(4.5f, {{0, 16}}, {{-3, 0}}), {}, North, West, 60}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(SteeringDanger, IsZeroWithoutEnemiesAndGrowsWithTheCrowdAhead) {
    WorldView empty = View({});
    EXPECT_EQ(AutopilotSteering::Danger(empty, East), 0.0f);
    WorldView one = View({{3, 0}});
    WorldView three = View({{3, 0}, {3, 0.5f}, {3, -0.5f}});
    EXPECT_GT(AutopilotSteering::Danger(three, East), AutopilotSteering::Danger(one, East));
    EXPECT_GT(AutopilotSteering::Danger(one, East), AutopilotSteering::Danger(one, West));
}

TEST(SteeringEngagement, CountsEnemiesAtTheFightingRangeUpToACrowd) {
    EXPECT_EQ(AutopilotSteering::Engagement(View({{3, 0}}), East), 0.0f) << "without a skill nothing engages";
    WorldView one = Fighting(2.2f, {{4, 2}});
    EXPECT_GT(AutopilotSteering::Engagement(one, East), AutopilotSteering::Engagement(one, West));
    std::vector<glm::vec2> horde;
    for (int i = 0; i < 40; ++i) {
        horde.push_back({4.0f + 0.01f * static_cast<float>(i), 2.0f});
    }
    float crowded = AutopilotSteering::Engagement(Fighting(2.2f, horde), East);
    EXPECT_LE(crowded, AutopilotSteering::EngageCap * 2) << "a horde engages no more than a capped crowd";
}
