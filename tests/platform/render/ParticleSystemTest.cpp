/*
 * Steps particle effects through a scene host and checks how many particles live, whether the
 * effect still plays and what a particle looks like at a given age. Cases built with the fixture
 * start from a silent one-second effect, set the fields under test, and then advance time. The
 * prefab case loads JSON text instead and checks the limited counts and the captured warnings.
 * Time scale, log and prefab library are shared by the whole process, so changes to them are
 * undone after use.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderTypes.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // The object is inactive while the component is added, so playOnAwake is already set when
    // activation comes. With a rate of 0, nothing is emitted until a test adds a burst or a rate.
    ParticleSystem* Make(bool playOnAwake) {
        auto* o = SceneObject::Create("Fx");
        o->SetActive(false);
        auto* p = o->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->looping = false;
        p->duration = 1;
        p->rateOverTime = 0;
        p->startLifetime = {0.5f, 0.5f};
        o->SetActive(true);
        return p;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            host.Frame(0.1);
        }
    }
    // The scale is static; left at 0 by the pause test, it would freeze the effects of later
    // tests.
    void TearDown() override { Time::SetTimeScale(1); }
    SceneHost host;
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheEffectEnds) {
    auto* p = Make(false);
    p->bursts = {{0, 25}};
    EXPECT_FALSE(p->IsPlaying());
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    Run(1);
    EXPECT_EQ(p->ParticleCount(), 25);
    Run(5); // 0.6 s: past the lifetime
    EXPECT_EQ(p->ParticleCount(), 0);
    // Eleven frames make 1.1 s, and looping is off.
    Run(5); // past the duration
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ParticleSystemTest, RateEmitsPerSecondAndStopLetsParticlesPlayOut) {
    auto* p = Make(true);
    p->rateOverTime = 20;
    p->looping = true;
    // Far longer than the 1.3 s this test runs, so no particle dies of age and the count shows
    // emission alone.
    p->startLifetime = {10, 10};
    Run(10); // 1 s
    EXPECT_NEAR(p->ParticleCount(), 20, 1);
    p->Stop();
    int alive = p->ParticleCount();
    Run(3);
    EXPECT_EQ(p->ParticleCount(), alive) << "no new particles, the old ones live on";
    EXPECT_FALSE(p->IsEmitting());
    p->Stop(true);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ParticleSystemTest, PausedTimeFreezesTheEffect) {
    auto* p = Make(false);
    p->bursts = {{0, 5}};
    p->startSpeed = {1, 1};
    p->Play();
    Run(1);
    glm::vec3 before = p->WorldPosition(p->Particles()[0]);
    Time::SetTimeScale(0);
    // Two seconds would outlast the 0.5 s lifetime and move the particles, so both checks fail if
    // time leaks through.
    Run(20);
    EXPECT_EQ(p->ParticleCount(), 5);
    EXPECT_EQ(p->WorldPosition(p->Particles()[0]), before);
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheLife) {
    auto* p = Make(false);
    p->startColor = Color(1, 1, 1, 1);
    p->colorOverLifetime = {{0, Color(1, 0, 0, 1)}, {1, Color(0, 0, 1, 0)}};
    p->sizeOverLifetime = {1, 0};
    p->startSize = {2, 2};
    // Built by hand at half its life: red to blue gives 0.5 in each, alpha 1 to 0 gives 0.5, and
    // size is 2 * 0.5 = 1.
    ParticleSystem::Particle half;
    half.lifetime = 1;
    half.age = 0.5f;
    half.size = 2;
    Color c = p->ColorAt(half);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.b, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    EXPECT_NEAR(p->SizeAt(half), 1, 1e-5f);
}

TEST_F(ParticleSystemTest, NeverMoreThanTheCapAndPlayReachesChildEffects) {
    auto* p = Make(false);
    p->maxParticles = 10;
    p->bursts = {{0, 50}};
    auto* childObject = SceneObject::Create("Sparks", p->GetTransform());
    auto* child = childObject->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    // Puts the child in a stopped state, so only the parent's Play can explain it playing later.
    child->Stop();
    p->Play();
    Run(1);
    EXPECT_EQ(p->ParticleCount(), 10);
    EXPECT_TRUE(child->IsPlaying());
}

TEST_F(ParticleSystemTest, AuthoredCountsPastTheLimitAreCutWithAWarning) {
    RenderTypes::Register();
    LogCapture log;
    SceneObject* fx = PrefabLibrary::LoadFromText("prefabs/fx.prefab.json", R"({ "components": [
        { "type": "ParticleSystem", "maxParticles": 2000000000,
          "bursts": [ { "time": 0, "count": 5 }, { "time": 0.5, "count": 2000000000 } ] } ] })");
    ASSERT_NE(fx, nullptr);
    auto* p = fx->GetComponent<ParticleSystem>();
    EXPECT_EQ(p->maxParticles, MaxParticlesLimit);
    ASSERT_EQ(p->bursts.size(), 2u);
    EXPECT_EQ(p->bursts[0].count, 5);
    EXPECT_EQ(p->bursts[1].count, MaxParticlesLimit);
    // Built from the constant, so the text follows a changed limit.
    const std::string cut = "2000000000 is more than the limit of " + std::to_string(MaxParticlesLimit) +
                            "; using " + std::to_string(MaxParticlesLimit);
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              (std::vector<std::string>{"prefabs/fx.prefab.json: /components/0/bursts: [1]: count: " + cut,
                                        "prefabs/fx.prefab.json: /components/0/maxParticles: " + cut}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    PrefabLibrary::Clear();
}

TEST_F(ParticleSystemTest, AnEnormousRateFillsTheEffectToItsCap) {
    auto* p = Make(false);
    p->maxParticles = 20;
    // Over 0.1 s this asks for about 1e29 particles, far beyond an int.
    p->rateOverTime = 1e30f;
    p->Play();
    Run(1);
    EXPECT_EQ(p->ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, DeactivatingTheObjectClearsTheEffect) {
    auto* p = Make(false);
    p->bursts = {{0, 5}};
    p->Play();
    Run(1);
    // At 0.1 s the particles still have life left, so only the deactivation can empty the effect.
    p->GetSceneObject()->SetActive(false);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
}

} // namespace
