/*
 * Checks an effect that leaves its owner to play, so that it outlives the owner's deactivation or
 * destruction, and that goes home or destroys itself after ReturnSeconds. The fixture gives an
 * owner a child effect at a local offset; a test plays it, changes the owner or the time scale and
 * steps frames. Whether the effect is out or at home is read from its parent: null while out, the
 * owner once back.
 */
#include "game/enemies/SmartParticle.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>

using namespace Game;
using Platform::SceneObject;

namespace {

constexpr double FrameSeconds = 1.0 / 60;
const glm::vec3 HomeOffset{0, 1.5f, 0};

// An owner (an enemy or a projectile) carrying a burst effect a little above itself.
class SmartParticleTest : public ::testing::Test {
protected:
    // The owner at (5, 0, 5) and the offset put the effect at (5, 1.5, 5). Its 20 particles come
    // at once and live 1 s, so a check at 0.1 s still finds them.
    SmartParticleTest() {
        _owner = SceneObject::Create("Owner");
        _owner->GetTransform()->SetPosition({5, 0, 5});
        SceneObject* effect = SceneObject::Create("Burst", _owner->GetTransform());
        effect->GetTransform()->SetLocalPosition(HomeOffset);
        auto* particles = effect->AddComponent<Platform::ParticleSystem>();
        particles->playOnAwake = false;
        particles->looping = false;
        particles->duration = 1;
        particles->startLifetime = {1, 1};
        particles->bursts = {Platform::ParticleBurst{0, 20}};
        particles->rateOverTime = 0;
        _effect = effect->AddComponent<SmartParticle>();
    }
    void Seconds(double s) {
        for (long i = std::lround(s / FrameSeconds); i > 0; --i) {
            _host.Frame(FrameSeconds);
        }
    }

    Platform::SceneHost _host;
    SceneObject* _owner = nullptr;
    SmartParticle* _effect = nullptr;
};

enum class Fate { Deactivated, Destroyed };

struct FateCase {
    const char* name;
    Fate fate;
};

class OwnerFate : public SmartParticleTest, public ::testing::WithParamInterface<FateCase> {};

TEST_P(OwnerFate, TheEffectPlaysOutInPlaceThenGoesHomeOrAway) {
    _effect->PlayWithoutParent();
    // The effect may destroy itself, so the test holds a Ref, which then turns false; the
    // fixture's raw pointer would dangle.
    Platform::Ref<SmartParticle> effect(_effect);
    if (GetParam().fate == Fate::Deactivated) {
        _owner->SetActive(false);
    } else {
        SceneObject::Destroy(_owner);
    }
    Seconds(0.1);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->GetSceneObject()->ActiveInHierarchy()) << "the owner's fate does not reach it";
    EXPECT_GT(effect->Particle()->ParticleCount(), 0);
    EXPECT_EQ(effect->GetTransform()->Parent(), nullptr);
    EXPECT_NEAR(glm::distance(effect->GetTransform()->Position(), glm::vec3(5, 1.5f, 5)), 0, 1e-4f);

    // 0.1 s has already run, so this stops at ReturnSeconds - 0.1 and the next step at
    // ReturnSeconds + 0.1.
    Seconds(SmartParticle::ReturnSeconds - 0.2);
    ASSERT_TRUE(effect) << "still out just before the return";
    EXPECT_EQ(effect->GetTransform()->Parent(), nullptr);
    Seconds(0.2);
    if (GetParam().fate == Fate::Deactivated) {
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->GetTransform()->Parent(), _owner->GetTransform());
        EXPECT_EQ(effect->GetTransform()->LocalPosition(), HomeOffset);
        EXPECT_FALSE(effect->GetSceneObject()->ActiveInHierarchy()) << "inactive with its owner";
    } else {
        EXPECT_FALSE(effect) << "an effect whose owner is gone destroys itself";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnerFate,
                         ::testing::Values(FateCase{"OwnerDeactivated", Fate::Deactivated},
                                           FateCase{"OwnerDestroyed", Fate::Destroyed}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SmartParticleTest, ASecondPlaySnapsHomeFirstAndKeepsOneReturn) {
    _effect->PlayWithoutParent();
    Seconds(6);
    _owner->GetTransform()->SetPosition({-3, 0, 0}); // the owner was reused elsewhere
    _effect->PlayWithoutParent();
    EXPECT_EQ(_effect->GetTransform()->Parent(), nullptr);
    EXPECT_NEAR(glm::distance(_effect->GetTransform()->Position(), glm::vec3(-3, 1.5f, 0)), 0, 1e-4f)
        << "the new play starts from the owner's current pose";

    // This is 11 s after the first play but only 5 after the second: a timer left from the first
    // would have brought it home by now. Another 5.1 s make 10.1 after the second, and it is back.
    Seconds(5);
    EXPECT_EQ(_effect->GetTransform()->Parent(), nullptr) << "the first play's return was called off";
    Seconds(5.1);
    EXPECT_EQ(_effect->GetTransform()->Parent(), _owner->GetTransform());
}

TEST_F(SmartParticleTest, ThePauseHoldsTheReturn) {
    _effect->PlayWithoutParent();
    Platform::Time::SetTimeScale(0);
    // Frames go on but scaled time stands still, so 12 s of them bring the return no closer.
    Seconds(12);
    EXPECT_EQ(_effect->GetTransform()->Parent(), nullptr);
    Platform::Time::SetTimeScale(1);
    Seconds(10.1);
    EXPECT_EQ(_effect->GetTransform()->Parent(), _owner->GetTransform());
}

// Having no parent from the start is not the same as having lost one: this effect outlasts the
// moment at which one with a destroyed owner is gone.
TEST_F(SmartParticleTest, AnEffectWithoutAnOwnerPlaysWhereItIsAndStays) {
    SceneObject* loose = SceneObject::Create("Loose");
    loose->AddComponent<Platform::ParticleSystem>()->playOnAwake = false;
    auto* effect = loose->AddComponent<SmartParticle>();
    Platform::Ref<SmartParticle> ref(effect);
    effect->PlayWithoutParent();
    Seconds(10.1);
    EXPECT_TRUE(ref);
}

} // namespace
