// The hand-over of the hero's body between animation and physics, both ways: bodies,
// their colliders, the model's animator and the hero's character controller.
#include "game/player/RagdollController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Cloner.h"
#include "tests/game/GameTestKit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Game;

namespace {

// One way to author the controller, with the bones it must then drop.
struct RagdollCase {
    const char* name;
    // Bones named in the authored list; empty: the controller gathers its body itself.
    std::vector<std::string> authored;
    // Bones expected to fall; the others must stay kinematic with their colliders off even while
    // the ragdoll is on.
    std::vector<std::string> dropped;
};

// A hero with a model of three bone bodies waiting kinematic with colliders off, as
// the baked model is authored.
class RagdollControllerTest : public ::testing::TestWithParam<RagdollCase> {
protected:
    // Authors a template first and clones it, so the controller wakes on a complete body with its
    // part list already filled. The names in authored must be among the three bones made here, as
    // the result of Find is used directly.
    void Build(const std::vector<std::string>& authored) {
        Platform::SceneObject* hero = GameTest::MakeTemplate("Hero");
        hero->AddComponent<Platform::CharacterController>();
        auto* ragdoll = hero->AddComponent<RagdollController>();
        Platform::SceneObject* model = Child("Model", hero->GetTransform());
        model->AddComponent<Platform::Animator>();
        for (const char* name : {"Hips", "Chest", "Head"}) {
            Platform::SceneObject* bone = Child(name, model->GetTransform());
            // The waiting state: a kinematic body is not moved by forces, and with its collider
            // off a bone hits nothing while the animation drives it.
            bone->AddComponent<Platform::Rigidbody>()->SetIsKinematic(true);
            bone->AddComponent<Platform::BoxCollider>()->SetEnabled(false);
        }
        // Filled after the bones exist and before the cloning. The references point at the
        // template's bodies and must follow to the clone's, or the ragdoll would drop bones of the
        // template.
        auto& parts =
            GameTest::Field<std::vector<Platform::Ref<Platform::Rigidbody>>>(*ragdoll, "_ragdollParts");
        for (const std::string& name : authored) {
            parts.emplace_back(Find(*hero, name)->GetComponent<Platform::Rigidbody>());
        }
        _hero = Platform::Cloner::Instantiate(*hero);
        _ragdoll = _hero->GetComponent<RagdollController>();
    }
    static Platform::SceneObject* Child(const std::string& name, Platform::Transform* parent) {
        Platform::SceneObject* o = GameTest::MakeTemplate(name);
        o->GetTransform()->SetParent(parent, false);
        return o;
    }
    // Searches rigidbodies only, so it finds the bones but not the hero or the model, which carry
    // none. Returns null when no bone has the name.
    static Platform::SceneObject* Find(Platform::SceneObject& root, const std::string& name) {
        for (auto* body : root.GetComponentsInChildren<Platform::Rigidbody>(true)) {
            if (body->GetSceneObject()->Name() == name) {
                return body->GetSceneObject();
            }
        }
        return nullptr;
    }
    // The two flags move in opposite directions: a dropped bone is not kinematic and its collider
    // is on, a waiting one is kinematic with its collider off.
    void ExpectBody(bool dropped, const std::string& bone) {
        Platform::SceneObject* o = Find(*_hero, bone);
        ASSERT_NE(o, nullptr) << bone;
        EXPECT_EQ(o->GetComponent<Platform::Rigidbody>()->IsKinematic(), !dropped) << bone;
        EXPECT_EQ(o->GetComponent<Platform::BoxCollider>()->Enabled(), dropped) << bone;
    }
    // The animator sits on the model below the hero, hence the search through the children.
    Platform::Animator* ModelAnimator() const {
        return _hero->GetComponentInChildren<Platform::Animator>(true);
    }
    bool ControllerOn() const { return _hero->GetComponent<Platform::CharacterController>()->Enabled(); }

    Platform::SceneHost _host;
    // Declared after the scene host, so it is built after it and destroyed before it.
    std::unique_ptr<Platform::PhysicsWorld> _world = std::make_unique<Platform::PhysicsWorld>();
    Platform::SceneObject* _hero = nullptr;
    RagdollController* _ragdoll = nullptr;
};

TEST_P(RagdollControllerTest, EnableDropsTheBodyAndDisableStandsItBackUp) {
    const RagdollCase& c = GetParam();
    Build(c.authored);
    ASSERT_NE(_ragdoll, nullptr);
    // The count must be right before EnableRagdoll is first called.
    EXPECT_EQ(_ragdoll->PartCount(), c.dropped.size());
    // Waking and gathering must not drop a bone by themselves.
    for (const char* bone : {"Hips", "Chest", "Head"}) {
        ExpectBody(false, bone);
    }

    _ragdoll->EnableRagdoll();
    EXPECT_TRUE(_ragdoll->IsRagdoll());
    for (const char* bone : {"Hips", "Chest", "Head"}) {
        // With only Hips and Head authored, Chest must keep its waiting state although it hangs on
        // the same model.
        const bool listed = std::find(c.dropped.begin(), c.dropped.end(), bone) != c.dropped.end();
        ExpectBody(listed, bone);
    }
    EXPECT_FALSE(ModelAnimator()->Enabled()) << "the animation would hold the bones";
    EXPECT_FALSE(ControllerOn()) << "the capsule would shove the falling bones";

    // What EnableRagdoll switched has to go back together: bones, animator and character
    // controller. A bone left loose would fight the animation, and a controller left off could not
    // carry the hero.
    _ragdoll->DisableRagdoll();
    EXPECT_FALSE(_ragdoll->IsRagdoll());
    for (const char* bone : {"Hips", "Chest", "Head"}) {
        ExpectBody(false, bone);
    }
    EXPECT_TRUE(ModelAnimator()->Enabled());
    EXPECT_TRUE(ControllerOn());
}

// The first case authors nothing and expects all three bodies, a count of 3; the second lists two
// and expects exactly those, a count of 2.
INSTANTIATE_TEST_SUITE_P(Parts, RagdollControllerTest,
                         ::testing::Values(RagdollCase{"GatheredFromTheModel", {}, {"Hips", "Chest", "Head"}},
                                           RagdollCase{
                                               "OnlyTheAuthoredParts", {"Hips", "Head"}, {"Hips", "Head"}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(RagdollControllerContentTest, AHeroWithoutBodiesWarnsAndStillTurnsItsAnimatorOff) {
    Platform::SceneHost host;
    Platform::LogCapture log;
    Platform::SceneObject* hero = Platform::SceneObject::Create("Hero");
    Platform::SceneObject* model = Platform::SceneObject::Create("Model", hero->GetTransform());
    auto* animator = model->AddComponent<Platform::Animator>();
    // This hero is not a template, so the controller wakes as soon as it is added. By then the
    // capture is running and the model with its animator exists; the warning is expected right
    // after, before EnableRagdoll.
    auto* ragdoll = hero->AddComponent<RagdollController>();
    // ASSERT, because the next line reads element 0.
    ASSERT_EQ(log.Messages(Platform::LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.Messages(Platform::LogLevel::Warning)[0].find("ragdoll"), std::string::npos);
    ragdoll->EnableRagdoll();
    EXPECT_FALSE(animator->Enabled());
}

} // namespace
