// Character moves among upright boxes, spheres and capsules take closed forms; anything
// else in reach sends the move through Bullet's general sweeps. Both must end in the
// same place, and a move must see whatever moved before it in the same frame.
#include "PhysicsFixture.h"

#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <limits>
#include <string>
#include <vector>

using namespace Platform;

namespace {

constexpr float Frame = 1.0f / 60;

// Flat ground with its top at y = 0, and a hero standing on it at the origin.
class SweepTest : public PhysicsTest {
public:
    void SetUp() override { Solid("Ground", {0, -0.5f, 0}, {60, 1, 60}); }

    // With `general` set, a box carries a thin slab just under its top face, tilted a
    // little: it has no closed form and never touches anything, but lies within reach of
    // every move on or near the box, so those moves go through Bullet.
    bool general = false;
    BoxCollider* Solid(const std::string& name, glm::vec3 at, glm::vec3 size) {
        BoxCollider* box = Box(name, at, size, false);
        if (general) {
            // A child, so it turns with its box.
            SceneObject* slab = SceneObject::Create(name + "Slab", box->GetTransform());
            slab->GetTransform()->SetLocalPosition({0, size.y / 2 - 0.1f, 0});
            slab->GetTransform()->SetLocalEulerAngles({0.05f, 0, 0});
            slab->AddComponent<BoxCollider>()->SetSize({size.x * 0.9f, 0.05f, size.z * 0.9f});
        }
        return box;
    }

    CharacterController* Character(const std::string& name, glm::vec3 feet) {
        auto* cc = Object(name, feet, false)->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
        return cc;
    }
    void Ball(const std::string& name, glm::vec3 at, float radius) { Sphere(name, at, radius); }
    // A solid upright capsule, as enemies' bodies are.
    void Post(const std::string& name, glm::vec3 feet) {
        Object(name, feet, false)->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
    }
};

struct Scenario {
    const char* name;
    std::function<void(SweepTest&)> build;
    glm::vec3 feet;
    glm::vec3 heading; // walked at 3 units/s, with gravity, for two seconds
};

class SweepAgreement : public SweepTest, public ::testing::WithParamInterface<Scenario> {
public:
    // Where the hero ends after walking the scenario, and whether it last stood on something.
    std::pair<glm::vec3, bool> Walk() {
        GetParam().build(*this);
        CharacterController* hero = Character("Hero", GetParam().feet);
        float fall = 0;
        for (int i = 0; i < 120; ++i) {
            fall -= 9.8f * Frame;
            glm::vec3 v = GetParam().heading * 3.0f;
            v.y = fall;
            hero->Move(v * Frame);
            if (hero->IsGrounded()) {
                fall = 0;
            }
        }
        return {hero->GetTransform()->Position(), hero->IsGrounded()};
    }
};

TEST_P(SweepAgreement, ClosedFormEndsWhereBulletEnds) {
    auto [closed, closedGrounded] = Walk();
    host.Clear();
    world.reset();
    world = std::make_unique<PhysicsWorld>();
    general = true;
    SetUp();
    auto [bullet, bulletGrounded] = Walk();
    EXPECT_NEAR(closed.x, bullet.x, 0.03f);
    EXPECT_NEAR(closed.y, bullet.y, 0.03f);
    EXPECT_NEAR(closed.z, bullet.z, 0.03f);
    EXPECT_EQ(closedGrounded, bulletGrounded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepAgreement,
    ::testing::Values(
        Scenario{"TurnedWall",
                 [](SweepTest& arena) {
                     arena.Solid("Wall", {0, 1, 3}, {8, 2, 0.5f})->GetTransform()->SetEulerAngles({0, 30, 0});
                 },
                 {0, 0.02f, 0},
                 {0, 0, 1}},
        Scenario{"Crease",
                 [](SweepTest& arena) {
                     arena.Solid("WallA", {0, 1, 3}, {8, 2, 0.5f});
                     arena.Solid("WallB", {2, 1, 0}, {0.5f, 2, 8});
                 },
                 {0, 0.02f, 0},
                 glm::normalize(glm::vec3(1, 0, 1))},
        Scenario{"StandingCharacter",
                 [](SweepTest& arena) {
                     arena.Character("Other", {0.3f, 0.02f, 2});
                 },
                 {0, 0.02f, 0},
                 {0, 0, 1}},
        Scenario{"UprightCapsule",
                 [](SweepTest& arena) {
                     arena.Post("Post", {-0.2f, 0, 2});
                 },
                 {0, 0.02f, 0},
                 {0, 0, 1}},
        Scenario{"Ball",
                 [](SweepTest& arena) {
                     arena.Ball("Ball", {0.4f, 0.6f, 2}, 0.6f);
                 },
                 {0, 0.02f, 0},
                 {0, 0, 1}},
        Scenario{"FallOntoABlock",
                 [](SweepTest& arena) {
                     arena.Solid("Block", {0, 0.5f, 0}, {2, 1, 2});
                 },
                 {0.3f, 3, 0},
                 {1, 0, 0}},
        Scenario{"RestingOnTheFloor", [](SweepTest&) {}, {0.4f, 0.02f, -0.3f}, {0, 0, 0}},
        Scenario{"SlidingAlongAWall",
                 [](SweepTest& arena) {
                     arena.Solid("Wall", {0, 1, 1.5f}, {20, 2, 0.5f});
                 },
                 {0, 0.02f, 0},
                 glm::normalize(glm::vec3(1, 0, 1))},
        // Shoulder to shoulder across the path, several to a cell of the grid.
        Scenario{"PackedRow",
                 [](SweepTest& arena) {
                     for (int i = 0; i < 6; ++i) {
                         arena.Character("Row" + std::to_string(i),
                                         {-1.5f + 0.6f * static_cast<float>(i), 0.02f,
                                          2.5f + 0.3f * static_cast<float>(i % 2)});
                     }
                 },
                 {0.1f, 0.02f, 0},
                 {0, 0, 1}},
        // Six units through six cells to a character standing at the end.
        Scenario{"AcrossCellBorders",
                 [](SweepTest& arena) {
                     arena.Character("Far", {5.5f, 0.02f, 0.2f});
                 },
                 {0, 0.02f, 0},
                 {1, 0, 0}},
        // More solids than the world keeps in its solid grid: sweeps ask the broadphase.
        Scenario{"MoreSolidsThanTheGridHolds",
                 [](SweepTest& arena) {
                     for (int i = 0; i < 300; ++i) {
                         arena.Solid("Post" + std::to_string(i),
                                     {-25 + 2.0f * static_cast<float>(i % 25), 0.5f,
                                      10 + 2.0f * static_cast<float>(i / 25)},
                                     {0.5f, 1, 0.5f});
                     }
                     arena.Solid("Wall", {0, 1, 3}, {8, 2, 0.5f});
                 },
                 {0, 0.02f, 0},
                 {0.3f, 0, 1}},
        // Characters whose cells share the hero's buckets, far away: they must not block.
        Scenario{"SameBucketsFarAway",
                 [](SweepTest& arena) {
                     arena.Character("Echo", {1.5f + 128, 0.02f, 0});
                     arena.Character("Echo2", {1.5f, 0.02f, 128});
                 },
                 {0, 0.02f, 0},
                 {1, 0, 0}}),
    [](const ::testing::TestParamInfo<Scenario>& testInfo) { return std::string(testInfo.param.name); });

// In closed form, and through Bullet (which must then see the characters moved before).
TEST_F(SweepTest, AMoveSeesWhatMovedBeforeItInTheSameFrame) {
    for (bool bullet : {false, true}) {
        SCOPED_TRACE(bullet ? "through Bullet" : "in closed form");
        host.Clear();
        world.reset();
        world = std::make_unique<PhysicsWorld>();
        general = bullet;
        SetUp();
        CharacterController* first = Character("First", {0, 0.02f, 0});
        CharacterController* second = Character("Second", {0, 0.02f, -3});
        BoxCollider* gate = Box("Gate", {10, 1, 0}, {4, 2, 0.5f});
        Step();

        // The first walks into the second's path; the second, moved next, stops against it.
        first->Move({0, 0, -1.5f});
        second->Move({0, 0, 3});
        EXPECT_NEAR(second->GetTransform()->Position().z, first->GetTransform()->Position().z - 1, 0.03f);

        // A wall put in the way by its transform alone, then a character put there the same way.
        gate->GetTransform()->SetPosition({0, 1, 2});
        first->Move({0, 0, 3});
        EXPECT_NEAR(first->GetTransform()->Position().z, 2 - 0.25f - 0.5f, 0.03f);
        second->GetTransform()->SetPosition({3, 0.02f, first->GetTransform()->Position().z});
        first->Move({3, 0, 0});
        EXPECT_NEAR(first->GetTransform()->Position().x, 2, 0.03f);
    }
}

// The grid sorts its capsules by cell and lets them stray a little before it sorts them
// again; a capsule that moved since must still block, in its old cell or its new one.
struct Stray {
    const char* name;
    float from;  // where the standing character was when the grid was last sorted
    float moved; // how far it then moved, in one move of its own
};

class StrayingCharacter : public SweepTest, public ::testing::WithParamInterface<Stray> {};

TEST_P(StrayingCharacter, StillBlocksAWalkerInTheNextCell) {
    CharacterController* standing = Character("Standing", {GetParam().from, 0.02f, 0});
    float stands = GetParam().from + GetParam().moved;
    // Clear of it where it was and where it goes.
    CharacterController* walker = Character("Walker", {std::max(GetParam().from, stands) + 1.1f, 0.02f, 0});
    Step();
    standing->Move({GetParam().moved, 0, 0}); // its search sorts the grid first
    ASSERT_NEAR(standing->GetTransform()->Position().x, stands, 1e-4f);
    // Steps as short as a horde's, whose searches look no further than the next cell;
    // at no step may it end inside the other.
    for (int i = 0; i < 10; ++i) {
        walker->Move({-0.05f, 0, 0});
        ASSERT_GE(walker->GetTransform()->Position().x - stands, 1 - 1e-3f) << "step " << i;
    }
    EXPECT_NEAR(walker->GetTransform()->Position().x, stands + 1, 0.025f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrayingCharacter,
    ::testing::Values(Stray{"WithinItsCell", 0.2f, 0.2f}, Stray{"OverACellBorder", 0.95f, 0.2f},
                      Stray{"BackOverABorder", 1.1f, -0.2f}, Stray{"FarEnoughToSortAgain", -3, 4.15f}),
    [](const ::testing::TestParamInfo<Stray>& testInfo) { return std::string(testInfo.param.name); });

// More characters than the grid keeps aside jump far in one frame, so it runs out of room
// for strays and sorts them all again; every one of them still blocks.
TEST_F(SweepTest, EveryOneOfABurstOfJumpersBlocks) {
    std::vector<CharacterController*> jumpers;
    for (int i = 0; i < 100; ++i) {
        jumpers.push_back(Character("Jumper" + std::to_string(i), {3.0f * static_cast<float>(i % 10), 0.02f,
                                                                   -20 - 3.0f * static_cast<float>(i / 10)}));
    }
    Step();
    for (CharacterController* j : jumpers) {
        j->Move({0, 0, 30});
    }
    for (size_t i = 0; i < jumpers.size(); i += 7) {
        glm::vec3 at = jumpers[i]->GetTransform()->Position();
        CharacterController* walker = Character("Walker" + std::to_string(i), at + glm::vec3(1.5f, 0, 0));
        walker->Move({-1, 0, 0});
        EXPECT_NEAR(walker->GetTransform()->Position().x, at.x + 1, 0.025f) << "jumper " << i;
        walker->GetSceneObject()->SetActive(false);
    }
}

// Characters on other levels: one whose capsule reaches the walker's height turns it
// aside (it stops against one above, rides over one below), one just clear of it above
// or below lets it walk straight on. The search reaches up and down by the whole
// capsule, caps and axis, not only by its radius.
struct Level {
    const char* name;
    float rise; // of the standing character's feet above the walker's
    bool meets;
};

class LevelCases : public SweepTest, public ::testing::WithParamInterface<Level> {};

TEST_P(LevelCases, ACharacterIsMetOnlyWhereItReachesTheWalkersHeight) {
    Character("Standing", {2, 0.02f + GetParam().rise, 0});
    CharacterController* walker = Character("Walker", {0, 0.02f, 0});
    Step();
    glm::vec3 start = walker->GetTransform()->Position();
    for (int i = 0; i < 60; ++i) {
        walker->Move({0.05f, 0, 0});
    }
    glm::vec3 straight = start + glm::vec3(3, 0, 0);
    float off = glm::length(walker->GetTransform()->Position() - straight);
    if (GetParam().meets) {
        EXPECT_GT(off, 0.1f);
    } else {
        EXPECT_LT(off, 0.03f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelCases,
                         ::testing::Values(Level{"HeadHigh", 1.9f, true}, Level{"Overhead", 2.2f, false},
                                           Level{"Underfoot", -1.9f, true}, Level{"FarBelow", -2.2f, false}),
                         [](const ::testing::TestParamInfo<Level>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST_F(SweepTest, ASolidThatLeavesTheWorldNoLongerBlocks) {
    BoxCollider* wall = Solid("Wall", {0, 1, 1.5f}, {4, 2, 0.5f});
    CharacterController* walker = Character("Walker", {0, 0.02f, 0});
    Step();
    walker->Move({0, 0, 2});
    EXPECT_NEAR(walker->GetTransform()->Position().z, 1.25f - 0.5f, 0.03f);
    wall->SetEnabled(false);
    walker->Move({0, 0, 2});
    EXPECT_NEAR(walker->GetTransform()->Position().z, 0.75f + 2, 0.03f);
}

// The grids' cells of a coordinate: the floor on both sides of zero and at every edge,
// and far or undefined coordinates held to the grid's edge rather than overflowing.
struct CellCase {
    float v;
    float inverseCell;
    int cell;
};

TEST(GridCells, EachCoordinateFallsInTheCellBelowIt) {
    constexpr float Limit = 1e6f;
    const float inf = std::numeric_limits<float>::infinity();
    const CellCase cases[] = {
        {0, 1, 0},
        {0.999f, 1, 0},
        {1, 1, 1},
        {-0.001f, 1, -1},
        {-1, 1, -1},
        {-1.5f, 1, -2},
        {7.9f, 0.25f, 1},
        {8, 0.25f, 2},
        {-0.1f, 0.25f, -1},
        {-4, 0.25f, -1},
        {-4.01f, 0.25f, -2},
        {1e20f, 1, 1000000},
        {-1e20f, 1, -1000000},
        {inf, 0.25f, 1000000},
        {-inf, 1, -1000000},
        {std::numeric_limits<float>::quiet_NaN(), 1, 1000000},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " at " << c.inverseCell);
        EXPECT_EQ(SweepSolidMath::CellOf(c.v, c.inverseCell, Limit), c.cell);
    }
    // The four bounds of a box come out in their own places.
    SweepSolidMath::CellSpan span = SweepSolidMath::CellSpanOf(-2.5f, 0.5f, 3.5f, -0.5f, 1, Limit);
    EXPECT_EQ(span.x0, -3);
    EXPECT_EQ(span.z0, 0);
    EXPECT_EQ(span.x1, 3);
    EXPECT_EQ(span.z1, -1);
}

} // namespace
