// The hero as the game's content builds it: the animation, IK, ragdoll and model-part
// components find their parts of the baked model, and the parts lists wear one each.
#include "GameRegistration.h"
#include "game/player/CharacterAnimatorController.h"
#include "game/player/IkController.h"
#include "game/player/Player.h"
#include "game/player/PlayerModelParts.h"
#include "platform/animation/AnimationSet.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RagdollBones.h"
#include "platform/app/Program.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Cloner.h"
#include "tests/game/GameTestKit.h"
#include "tests/game/ShippedContent.h"

#include <gtest/gtest.h>
#include <string>

using namespace Game;

namespace {

// Builds the hero from its shipped prefab and checks that its components found their parts of the
// model. SetUp loads the prefab, makes a copy and finds the "Model" child, which the tests compare
// with what the components point to. Worn counts the active variants in one parts list, so the
// tests can tell that exactly one is shown before and after a change of head.
class HeroContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override {
        // The assets must be in place first, as the prefab is loaded from them.
        ShippedContent::UseAssets();
        Platform::SceneObject* prefab = Platform::PrefabLibrary::Load("prefabs/hero.prefab.json");
        ASSERT_NE(prefab, nullptr);
        _hero = Platform::Cloner::Instantiate(*prefab);
        _model = _hero->GetTransform()->Find("Model")->GetSceneObject();
    }
    void TearDown() override { ShippedContent::Release(_host); }
    // Takes the name of a list field on PlayerModelParts. An empty entry counts as not worn, and
    // only the variant's own active flag is read, not its parents'.
    int Worn(const char* list) {
        int worn = 0;
        for (const auto& v :
             GameTest::Field<PlayerModelParts::Variants>(*_hero->GetComponent<PlayerModelParts>(), list)) {
            worn += v && v->ActiveSelf() ? 1 : 0;
        }
        return worn;
    }

    Platform::LogCapture _log;
    Platform::SceneHost _host;
    Platform::SceneObject* _hero = nullptr;
    Platform::SceneObject* _model = nullptr;
};

TEST_F(HeroContentTest, TheModelCarriesItsAnimatorIkAndRagdollHandOver) {
    auto* animation = _hero->GetComponent<CharacterAnimatorController>();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(animation->Animator(), nullptr);
    EXPECT_EQ(animation->Animator()->GetSceneObject(), _model);
    EXPECT_EQ(animation->Animator()->GetAnimationSet()->AssetPath(), "animations/hero_locomotion.set.json");
    EXPECT_NE(_model->GetComponent<Platform::RagdollBones>(), nullptr);
    auto* player = _hero->GetComponent<Player>();
    EXPECT_EQ(player->IkController(), _model->GetComponent<IkController>());
    // Two missing controllers would compare equal above, so this rules out null.
    EXPECT_NE(player->IkController(), nullptr);
    EXPECT_GE(player->RagdollPartCount(), 10u);
    EXPECT_TRUE(_log.Messages(Platform::LogLevel::Error).empty());
}

TEST_F(HeroContentTest, EachPartListsEveryVariantAndWearsThePatchworkOne) {
    auto* parts = _hero->GetComponent<PlayerModelParts>();
    ASSERT_NE(parts, nullptr);
    for (const char* list : {"_heads", "_rightHands", "_leftHands", "_torso", "_legs"}) {
        const auto& variants = GameTest::Field<PlayerModelParts::Variants>(*parts, list);
        EXPECT_EQ(variants.size(), 15u) << list;
        // One active variant here and the name check below together mean that the one worn is the
        // Patchwork one.
        EXPECT_EQ(Worn(list), 1) << list;
        for (const auto& v : variants) {
            // Fatal, because the lines below look into the variant.
            ASSERT_TRUE(v) << list << " names a variant the model lacks";
            if (v->ActiveSelf()) {
                EXPECT_TRUE(v->Name().ends_with("_Patchwork")) << v->Name();
            }
        }
    }
    Platform::SceneObject* cyklop =
        _hero->GetTransform()->Find("Model/Hips/Spine/Chest/Neck/Head/Head_Cyklop")->GetSceneObject();
    parts->ShowHead(cyklop);
    // If ShowHead only switched the new head on, the old one would still count and this would be
    // 2.
    EXPECT_EQ(Worn("_heads"), 1);
    EXPECT_TRUE(cyklop->ActiveSelf());
    // Changing the head must leave the other parts alone; the legs stand for them here.
    EXPECT_EQ(Worn("_legs"), 1);
}

} // namespace
