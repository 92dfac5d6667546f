// The hero's own death handler: skills off with their controller, movement off, the
// animator frozen and the model's bones handed to the physics, all before the level
// hears of the death.
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/player/TopDownMovement.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillsController.h"
#include "game/skills/SkillsGroup.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/GameTestKit.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Game;

namespace {

// Each test builds its own template and lets the level clone it, so whatever a test reads after
// MakeLevel must come from the clone, not from what MakeHero returned.
class HeroDeathTest : public ::testing::Test {
protected:
    // The hero template: a model with an animator and two waiting bones, and a skill
    // controller whose head group holds one skill; a thrown object below a skill carries
    // a body of its own that is not the hero's to drop.
    Player* MakeHero() {
        // The pieces are wired on the template before the level sees it. References such as the
        // group's skill list point at template objects here, and the death test checks that the
        // clone resolves to its own.
        Player* hero = GameTest::MakeHeroTemplate();
        Platform::Transform* root = hero->GetTransform();
        Platform::SceneObject* model = Child("Model", root);
        model->AddComponent<Platform::Animator>();
        // The bones sit at different depths, Hips directly below the model and Chest one level
        // further down under Spine, so a search of direct children alone would count one part
        // instead of two.
        Bone("Hips", model->GetTransform());
        Bone("Chest", Child("Spine", model->GetTransform())->GetTransform());

        Platform::SceneObject* skills = Child("Skills", root);
        auto* controller = skills->AddComponent<SkillsController>();
        Platform::SceneObject* head = Child("Head", skills->GetTransform());
        auto* group = head->AddComponent<SkillsGroup>();
        Platform::SceneObject* skillObject = Child("Skill", head->GetTransform());
        // The skill stays switched off until a test calls Activate, so taking it is a visible
        // change from inactive to active.
        skillObject->SetActive(false);
        auto* skill = skillObject->AddComponent<SkillBase>();
        // Two entries without actions leave one upgrade to take after activation, and taking
        // either changes no numbers.
        GameTest::Field<std::vector<SkillBase::LevelUpActions>>(*skill, "_levelUpActions").resize(2);
        // This body starts in the same state as the real bones, so only its place below the skill
        // can keep it out of the ragdoll.
        Bone("Hammer", skillObject->GetTransform());
        GameTest::Field<std::vector<Platform::Ref<SkillBase>>>(*group, "_skills").emplace_back(skill);
        GameTest::Field<Platform::Ref<SkillsGroup>>(*controller, "_headSkillsGroup") = group;
        return hero;
    }

    static Platform::SceneObject* Child(const std::string& name, Platform::Transform* parent) {
        Platform::SceneObject* o = GameTest::MakeTemplate(name);
        o->GetTransform()->SetParent(parent, false);
        return o;
    }

    // A kinematic body with its collider off is the state of a living hero's bone. The death test
    // expects both to flip on the model's bones and the body to stay kinematic on the skill's.
    static void Bone(const std::string& name, Platform::Transform* parent) {
        Platform::SceneObject* o = Child(name, parent);
        o->AddComponent<Platform::Rigidbody>()->SetIsKinematic(true);
        o->AddComponent<Platform::BoxCollider>()->SetEnabled(false);
    }

    // Passing true takes in inactive objects as well, which matters after death, when the skill
    // hangs below a controller that has been switched off.
    static std::vector<Platform::Rigidbody*> Bodies(Platform::SceneObject& below) {
        return below.GetComponentsInChildren<Platform::Rigidbody>(true);
    }

    // Members are destroyed in reverse order, so the physics world goes before the host.
    Platform::SceneHost _host;
    std::unique_ptr<Platform::PhysicsWorld> _world = std::make_unique<Platform::PhysicsWorld>();
};

TEST_F(HeroDeathTest, DeathStopsSkillsMovementAndAnimatorAndDropsTheBodyBeforeTheLevelLoses) {
    LevelManager* level = GameTest::MakeLevel(MakeHero(), {GameTest::MakePoint("Spawn", {0, 0, 0})});
    Player* hero = level->Player();
    ASSERT_NE(hero, nullptr);
    SkillsController* controller = hero->SkillsController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetSceneObject()->GetTransform()->Parent(), hero->GetTransform())
        << "the clone finds its own controller, not the template's";
    // The skill's object is still inactive here, so the lookup has to include inactive children to
    // find it.
    SkillBase* skill = controller->GetComponentInChildren<SkillBase>(true);
    skill->Activate();
    ASSERT_EQ(controller->GetActiveSkills().size(), 1u);
    auto* animator = hero->GetComponentInChildren<Platform::Animator>(true);
    ASSERT_NE(animator, nullptr);
    Platform::SceneObject* model = animator->GetSceneObject();
    // Hips and Chest make two; counting the Hammer would give three.
    EXPECT_EQ(hero->RagdollPartCount(), 2u);
    EXPECT_FALSE(hero->IsRagdoll());

    // What the level sees when it hears of the death.
    bool ragdollAtLose = false;
    // Both flags start at the opposite of what is expected, so if the Lose state never reached the
    // handler, both checks below would fail instead of passing unnoticed.
    bool skillActiveAtLose = true;
    // Reading the state inside the handler is what proves the order. The checks after the hit show
    // only the end state, which would look the same if the hero fell after the level had lost.
    level->OnLevelStateChanged.Subscribe([&] {
        if (level->CurrentLevelState() == ELevelState::Lose) {
            ragdollAtLose = hero->IsRagdoll();
            skillActiveAtLose = skill->IsActive();
        }
    });
    int falls = 0;
    hero->OnRagdolled.Subscribe([&] { ++falls; });
    level->StartLevel();
    // The damage is far beyond the hero's health, so one hit kills. No frame is played before the
    // checks, so the whole chain from hit to Lose has to finish inside this call.
    hero->Health()->TakeDamage(1e9f);
    ASSERT_EQ(level->CurrentLevelState(), ELevelState::Lose);
    // Exactly one fall is expected, so a handler that ran twice for one death would show up here.
    EXPECT_EQ(falls, 1);
    EXPECT_TRUE(ragdollAtLose);
    EXPECT_FALSE(skillActiveAtLose);

    EXPECT_FALSE(controller->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(skill->IsActive());
    // The controller must also forget the skill, not just hide it: its list held one entry before
    // the hit and is empty now.
    EXPECT_TRUE(controller->GetActiveSkills().empty());
    EXPECT_FALSE(hero->Movement()->MovementEnabled());
    EXPECT_FALSE(hero->GetComponent<Platform::CharacterController>()->Enabled());
    EXPECT_FALSE(animator->Enabled());
    EXPECT_TRUE(hero->IsRagdoll());
    // Both halves of the switch matter: a body that is no longer kinematic but has no collider
    // would fall through the ground.
    for (Platform::Rigidbody* body : Bodies(*model)) {
        EXPECT_FALSE(body->IsKinematic()) << body->GetSceneObject()->Name();
        EXPECT_TRUE(body->GetComponent<Platform::BoxCollider>()->Enabled()) << body->GetSceneObject()->Name();
    }
    for (Platform::Rigidbody* body : Bodies(*skill->GetSceneObject())) {
        EXPECT_TRUE(body->IsKinematic()) << "a skill's own body is not part of the ragdoll";
    }
}

TEST_F(HeroDeathTest, AHeroWithoutSkillsOrModelStillDiesAndSaysWhatItLacks) {
    // The capture has to exist before MakeLevel, because the warnings are expected while the hero
    // is being set up. They are read before StartLevel, so a warning that came only at death would
    // not count.
    Platform::LogCapture log;
    LevelManager* level =
        GameTest::MakeLevel(GameTest::MakeHeroTemplate(), {GameTest::MakePoint("Spawn", {0, 0, 0})});
    Player* hero = level->Player();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->SkillsController(), nullptr);
    std::string warnings;
    // The warnings are joined into one text so that each check can search for a key word whatever
    // the order, and a failure prints all of them.
    for (const std::string& w : log.Messages(Platform::LogLevel::Warning)) {
        warnings += w + "\n";
    }
    EXPECT_NE(warnings.find("SkillsController"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("ragdoll"), std::string::npos) << warnings;
    level->StartLevel();
    // With no controller to switch off and no bones to drop, the rest of the death must still run:
    // movement stops and the level reaches Lose.
    hero->Health()->TakeDamage(1e9f);
    EXPECT_EQ(level->CurrentLevelState(), ELevelState::Lose);
    EXPECT_FALSE(hero->Movement()->MovementEnabled());
}

} // namespace
