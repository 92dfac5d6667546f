/*
 * Checks which colliders overlap and ray queries return, in what order and under which layer
 * masks, and how layer masks are named and read from JSON. The queries are asked without a Step
 * beforehand, so they must see colliders as they were just added or moved. Shapes stand at
 * different distances and on different axes, which lets the reach, turn or mask of a query alone
 * decide what it finds.
 */
#include "PhysicsFixture.h"

#include "platform/math/Rotation.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/ReadContext.h"

#include <nlohmann/json.hpp>

using namespace Platform;

namespace {

// Keeps order and duplicates, so comparing the result also checks the order of the query's answer.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (Collider* c : colliders) {
        out.push_back(c->GetSceneObject()->Name());
    }
    return out;
}

// Three objects near the origin on layers 1, 2 and 3; the middle one is a trigger.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        // The surfaces nearest the origin lie at 0.5 for Near, 1.5 for Trigger and 2.5 for Far.
        // Creation order is the order the overlap tests expect back.
        Sphere("Near", {1, 0, 0}, 0.5f)->GetSceneObject()->SetLayer(1);
        Box("Trigger", {0, 0, 2}, {1, 1, 1}, true)->GetSceneObject()->SetLayer(2);
        Sphere("Far", {0, 0, -3}, 0.5f)->GetSceneObject()->SetLayer(3);
    }
};

struct OverlapCase {
    float radius;
    // Bit n admits layer n, so 1u << 2 | 1u << 3 admits Trigger and Far but not Near.
    uint32_t mask;
    std::vector<std::string> expected;
};

class OverlapSphereCases : public QueryTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapSphereCases, FindsExactlyTheShapesInReachInEnableOrder) {
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, GetParam().radius, LayerMask(GetParam().mask))),
              GetParam().expected);
}

// Each radius sits 0.1 to one side of a surface: 0.4 stops short of Near at 0.5 and 0.6 reaches
// it, 1.6 passes Trigger's face at 1.5, and 2.6 passes Far's surface at 2.5.
INSTANTIATE_TEST_SUITE_P(Cases, OverlapSphereCases,
                         ::testing::Values(OverlapCase{0.4f, ~0u, {}},       // short of every shape
                                           OverlapCase{0.6f, ~0u, {"Near"}}, // reaches the sphere only
                                           OverlapCase{1.6f, ~0u, {"Near", "Trigger"}}, // triggers count
                                           OverlapCase{2.6f, ~0u, {"Near", "Trigger", "Far"}},
                                           OverlapCase{2.6f, 1u << 2 | 1u << 3, {"Trigger", "Far"}},
                                           OverlapCase{2.6f, 0u, {}}));

TEST_F(QueryTest, OverlapBoxIsOrientedAndMovedCollidersAreSeenBeforeAStep) {
    // A long thin box along x misses the trigger at z = 2; turned a quarter about y it reaches it.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {3, 0.1f, 0.1f})), (std::vector<std::string>{"Near"}));
    // The sizes are half extents. Turned, the box runs from -3 to 3 along z and meets Trigger at
    // 1.5 and Far at -2.5, while its 0.1 along x no longer reaches Near at 0.5.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {3, 0.1f, 0.1f}, Rotation::Euler(0, 90, 0))),
              (std::vector<std::string>{"Trigger", "Far"}));
    // No Step follows the move, so the next query has to pick up the new position by itself.
    SceneObject::Find("Far")->GetTransform()->SetPosition({0, 0, 40});
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {3, 0.1f, 0.1f}, Rotation::Euler(0, 90, 0))),
              (std::vector<std::string>{"Trigger"}));
}

TEST_F(PhysicsTest, RaycastAllHitsEveryObjectAlongTheRaySortedByDistance) {
    // Created before First although it is farther away, so the expected order can come from
    // distance but not from creation.
    Sphere("Second", {0, 0, 6}, 0.5f);
    Box("First", {0, 0, 3}, {1, 1, 1}, true);
    Sphere("Aside", {2, 0, 4}, 0.5f);
    Sphere("Beyond", {0, 0, 20}, 0.5f);
    // The direction has length 2, yet distances are in world units: First's face is expected at
    // 2.5, not 1.25. Aside is 2 off the ray with a radius of 0.5, and Beyond starts at 19.5, past
    // the limit of 10.
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 2}, 10);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->GetSceneObject()->Name(), "First");
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.z, -1, 1e-3f);
    EXPECT_EQ(hits[1].collider->GetSceneObject()->Name(), "Second");
    EXPECT_NEAR(hits[1].point.z, 5.5f, 1e-3f);

    SceneObject::Find("First")->SetLayer(5);
    // The mask has bit 5 cleared, which removes First and leaves Second as the sole hit.
    hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 10, LayerMask(~(1u << 5)));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->GetSceneObject()->Name(), "Second");
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}, 10).empty()) << "a zero direction hits nothing";
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 2).empty()) << "the first box starts at 2.5";
}

TEST(LayerMaskTest, NamesAndContentValues) {
    // Layer names are static state, so they are reset here and again at the end to keep this test
    // and later ones independent.
    LayerMask::ResetLayerNames();
    LayerMask::SetLayerName(8, "Enemy");
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nobody"), -1);
    // Default is layer 0 and Enemy layer 8, which gives 1 + 256 = 257.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Enemy"}).value, 1u | 1u << 8);

    // Reading a mask needs neither scene references nor assets, so both callbacks can be empty.
    struct NoRefs : ReadContext {
        void DeferReference(const std::string&, std::function<bool(SceneObject*)>) override {}
        std::shared_ptr<Asset> LoadAsset(std::type_index, const std::string&) override { return nullptr; }
    } ctx;
    LayerMask m;
    FieldTraits<LayerMask>::Read(m, nlohmann::json::parse(R"(["Enemy", "Default"])"), ctx);
    EXPECT_EQ(m.value, 1u | 1u << 8);
    // A mask may be given as a number as well as by names; -1 stands for all bits set.
    FieldTraits<LayerMask>::Read(m, -1, ctx);
    EXPECT_EQ(m, LayerMask::All());
    EXPECT_THROW(FieldTraits<LayerMask>::Read(m, "Ghosts", ctx), FieldError);
    // Bit 40 does not fit a 32-bit mask, and the read must throw rather than cut the value down to
    // 0.
    EXPECT_THROW(FieldTraits<LayerMask>::Read(m, int64_t(1) << 40, ctx), FieldError);
    LayerMask::ResetLayerNames();
}

TEST(PhysicsWithoutWorld, QueriesFindNothing) {
    // A host without a PhysicsWorld: the static queries must return empty lists instead of relying
    // on a world.
    SceneHost host;
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10).empty());
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 10).empty());
}

} // namespace
