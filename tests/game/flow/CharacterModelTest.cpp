// The baked characters as the game loads them: the rig every animation set names, one
// worn variant per body part, and ragdoll bodies that wait, kinematic and switched off,
// until a death hands the body to physics.
#include "GameRegistration.h"
#include "platform/app/Program.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/ShippedContent.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Every name must occur exactly once in the model, so a lookup by name has one possible answer.
const std::vector<std::string> kBones = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot"};

// The heroes whose parts the patchwork body can wear, and the plain set it starts in.
constexpr int kHeroes = 14;
// Variants are named after the part, an underscore and the set, as in Head_Patchwork. Three of
// these parts share their name with a bone.
const std::vector<std::string> kParts = {"Head", "LeftHand", "RightHand", "Torso", "Legs"};

// Lists the object itself and then its whole subtree, parents before children. Inactive objects
// are included, which the variant count depends on because unworn variants are switched off.
void Collect(Platform::SceneObject& object, std::vector<Platform::SceneObject*>& out) {
    out.push_back(&object);
    for (Platform::Transform* child : object.GetTransform()->Children()) {
        Collect(*child->GetSceneObject(), out);
    }
}

struct ModelCase {
    const char* name;
    const char* prefab;
    // False for a model with one fixed body; it skips the variant checks and the minimum number of
    // ragdoll bodies.
    bool hasVariants;
};

class CharacterModelTest : public ::testing::TestWithParam<ModelCase> {
protected:
    // Types are registered once for the suite and before the first Load, which needs them to build
    // the components named in a prefab.
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override { ShippedContent::UseAssets(); }
    // Runs while _host still exists, since members are destroyed only after TearDown.
    void TearDown() override { ShippedContent::Release(_host); }
    Platform::SceneHost _host;
};

TEST_P(CharacterModelTest, HasTheRigItsSetsNameAndOneWornVariantPerPart) {
    Platform::SceneObject* model = Platform::PrefabLibrary::Load(GetParam().prefab);
    ASSERT_NE(model, nullptr);
    std::vector<Platform::SceneObject*> all;
    Collect(*model, all);

    std::map<std::string, int> bones;
    std::map<std::string, std::pair<int, int>> variants; // part -> (count, worn)
    for (Platform::SceneObject* o : all) {
        // A bone that is absent gets a count of 0 on lookup below, so missing and duplicated bones
        // both fail against 1.
        bones[o->Name()]++;
        const std::string& n = o->Name();
        for (const std::string& part : kParts) {
            // Searching backwards from position 0 matches at the start of the name alone. The
            // underscore keeps the bones Head, LeftHand and RightHand from being counted as
            // variants.
            if (n.rfind(part + "_", 0) == 0) {
                variants[part].first++;
                variants[part].second += o->ActiveSelf() ? 1 : 0;
            }
        }
    }
    for (const std::string& bone : kBones) {
        EXPECT_EQ(bones[bone], 1) << bone;
    }
    if (GetParam().hasVariants) {
        for (const std::string& part : kParts) {
            // Fourteen heroes plus the plain set make 15 variants for each part.
            EXPECT_EQ(variants[part].first, kHeroes + 1) << part;
            EXPECT_EQ(variants[part].second, 1) << part << " wears exactly one variant";
        }
        for (Platform::SceneObject* o : all) {
            // Together with the count of one worn variant above, an active Patchwork piece means
            // that no hero's piece is worn for that part.
            if (o->Name().ends_with("_Patchwork")) {
                EXPECT_TRUE(o->ActiveSelf()) << o->Name() << ": the body starts in its plain set";
            }
        }
    }
}

TEST_P(CharacterModelTest, RagdollBodiesWaitKinematicWithTheirCollidersOff) {
    Platform::SceneObject* model = Platform::PrefabLibrary::Load(GetParam().prefab);
    ASSERT_NE(model, nullptr);
    std::vector<Platform::SceneObject*> all;
    Collect(*model, all);
    int bodies = 0;
    for (Platform::SceneObject* o : all) {
        auto* body = o->GetComponent<Platform::Rigidbody>();
        if (body == nullptr) {
            continue;
        }
        ++bodies;
        // A kinematic body is not moved by forces or gravity, so the animation keeps control of
        // the bone until death.
        EXPECT_TRUE(body->IsKinematic()) << o->Name();
        auto* collider = o->GetComponent<Platform::Collider>();
        // A body without a collider would fall through the ground once released, and the next
        // check would read a null pointer.
        ASSERT_NE(collider, nullptr) << o->Name();
        EXPECT_FALSE(collider->IsEnabledSelf()) << o->Name() << " would shove the horde before death";
    }
    // A lower bound, so bones can gain bodies freely. A model without variants passes with no
    // bodies at all, but any it has must meet the checks above.
    if (GetParam().hasVariants) {
        EXPECT_GE(bodies, 10) << "the hero falls as a ragdoll";
    }
}

INSTANTIATE_TEST_SUITE_P(Baked, CharacterModelTest,
                         ::testing::Values(ModelCase{"Hero", "prefabs/hero_model.prefab.json", true},
                                           ModelCase{"Enemy", "prefabs/enemy_model.prefab.json", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
