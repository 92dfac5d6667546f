/*
 * Checks the content the game ships by running it: the Game scene is loaded for each test with
 * physics and navigation present, then questioned about the spawn ring, the hero's bounds, the
 * pickup pools and the collision layers. The tests reach the scene through
 * LevelManager::Instance() and through objects found by name, so the load has to come first.
 * ParticlePrefab reuses the same fixture to load one effect prefab per parameter and play it for a
 * few frames. The log is captured from before the load, and two of the tests judge it.
 */
#include "GameRegistration.h"
#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/ExperiencesItem.h"
#include "game/enemies/ExperiencesPool.h"
#include "game/enemies/Heart.h"
#include "game/enemies/HeartsSpawner.h"
#include "game/enemies/SmartParticle.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "platform/app/Program.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/Cloner.h"
#include "platform/render/ParticleSystem.h"
#include "tests/game/ShippedContent.h"

#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Game;

namespace {

// Where enemies appear around the hero, and the area the hero is kept in.
constexpr float RingMin = 30;
constexpr float RingMax = 90;
// A bound on each axis from the origin, so the area is a square of 60 by 60 units and its corner
// (30, 30) still counts as inside.
constexpr float HeroArea = 30;

// The shipped game scene with physics and navigation, as the program runs it.
class ArenaSceneTest : public ::testing::Test {
protected:
    // ParticlePrefab is a suite of its own and runs this again, so registering the types twice in
    // one process has to work.
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override { ShippedContent::LoadGame(_host, _source); }
    void TearDown() override { ShippedContent::Release(_host); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _host.Frame(1.0 / 60);
        }
    }

    // Declared first and so constructed before the host: messages from the scene's load in SetUp()
    // are in it too.
    Platform::LogCapture _log;
    Platform::SceneHost _host;
    Platform::PhysicsWorld _world;
    Platform::NavigationWorld _navigation;
    Platform::JsonSceneSource _source;
};

// With the hero in a corner and the radius at 90, points lie as far out as 120 on one axis. The
// mesh, the ring and the hero's area therefore have to be changed together.
TEST_F(ArenaSceneTest, TheWholeSpawnRingLiesOnTheMeshWhereverTheHeroStands) {
    ASSERT_NE(Platform::NavMesh::Current(), nullptr);
    const std::vector<glm::vec2> heroSpots = {
        {0, 0}, {HeroArea, HeroArea}, {-HeroArea, HeroArea}, {HeroArea, -HeroArea}, {-HeroArea, -HeroArea}};
    for (glm::vec2 spot : heroSpots) {
        int missed = 0;
        // 24 directions by 3 radii (30, 60 and 90) give 72 points for each hero spot.
        for (int angle = 0; angle < 360; angle += 15) {
            float a = glm::radians(static_cast<float>(angle));
            for (float radius : {RingMin, (RingMin + RingMax) / 2, RingMax}) {
                glm::vec3 point(spot.x + radius * std::cos(a), 0, spot.y + radius * std::sin(a));
                Platform::NavMeshHit hit;
                // An obstacle may cover the exact point; its edge is then a few units away.
                bool found = Platform::NavMesh::SamplePosition(point, 5, hit);
                // Measured on the ground plane from the hero, not from the sampled point: with the
                // 5 units of search, a hit from 25 to 95 away is accepted. The 0 is a filler, as
                // !found already counts the miss.
                float fromHero = found ? glm::distance(glm::vec2(hit.position.x, hit.position.z), spot) : 0;
                if (!found || fromHero < RingMin - 5 || fromHero > RingMax + 5) {
                    ++missed;
                }
            }
        }
        EXPECT_EQ(missed, 0) << "hero at " << spot.x << ", " << spot.y;
    }
}

TEST_F(ArenaSceneTest, TheHeroIsKeptInsideItsArea) {
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    Player* hero = level->Player();
    for (glm::vec3 facing :
         {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
        // Each run starts again from the centre, or the distance left over from the run before
        // would spoil the check.
        hero->GetTransform()->SetPositionAndRotation(
            {0, 0, 0}, Platform::Rotation::LookRotation(facing, Platform::Vectors::Up));
        // A started level waits at its first choice of upgrades, so play has to be resumed before
        // the hero can run.
        level->StartLevel();
        level->ResumeGameplay();
        // The enemies of the runs before would crowd the hero's way, as the draws fall.
        for (Game::Enemy* enemy : level->EnemiesController()->Pool()->GetActiveElements()) {
            enemy->GetSceneObject()->SetActive(false);
        }
        // 40 units in 8 seconds is 5 a second, so the edge 30 units away is reached after about 6
        // and the rest of the time presses the hero against it.
        Frames(60 * 8); // 40 units of running at the authored speed
        glm::vec3 at = hero->GetTransform()->Position();
        EXPECT_LE(std::abs(at.x), HeroArea) << "facing " << facing.x << ", " << facing.z;
        EXPECT_LE(std::abs(at.z), HeroArea) << "facing " << facing.x << ", " << facing.z;
        // The dot product is the distance covered along the facing and must exceed 28. Without it
        // a hero that stood still would pass the two limits above.
        EXPECT_GT(glm::dot(at, facing), HeroArea - 2) << "it ran up to the edge";
    }
}

TEST_F(ArenaSceneTest, ThePickupsAreAuthoredWithTheirPools) {
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->ExperiencesPool(), nullptr);
    ASSERT_NE(level->ExperiencesPool()->Items(), nullptr);
    EXPECT_EQ(level->ExperiencesPool()->Items()->Pool().size(), size_t(ExperiencesPool::InitialCount));
    Platform::SceneObject* hearts = Platform::SceneObject::Find("Hearts");
    ASSERT_NE(hearts, nullptr);
    auto* spawner = hearts->GetComponent<HeartsSpawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(spawner->Hearts(), nullptr);
    EXPECT_EQ(spawner->Hearts()->Pool().size(), size_t(HeartsSpawner::InitialCount));
    EXPECT_FLOAT_EQ(spawner->Hearts()->Pool()[0]->HealthValue(), 40);
    // Warnings from loading the scene count as well, and each fails the test with its own text.
    for (const std::string& w : _log.Messages(Platform::LogLevel::Warning)) {
        ADD_FAILURE() << w;
    }
}

// Only the hero collects: the enemies' layer ignores the pickups', which the hero's still meets.
TEST_F(ArenaSceneTest, EnemiesPassOverThePickupsWhichTheHeroStillMeets) {
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->EnemiesController()->Pool(), nullptr);
    int enemies = level->EnemiesController()->Pool()->Prefab()->GetSceneObject()->Layer();
    Platform::SceneObject* hero = Platform::PrefabLibrary::Load("prefabs/hero.prefab.json");
    ASSERT_NE(hero, nullptr);
    Platform::SceneObject* hearts = Platform::SceneObject::Find("Hearts");
    ASSERT_NE(hearts, nullptr);
    // One pooled element stands for its pool, active or not. If a pool were empty, at(0) would
    // throw instead of reading past the end.
    const Platform::SceneObject* pickups[] = {
        level->ExperiencesPool()->Items()->Pool().at(0)->GetSceneObject(),
        hearts->GetComponent<HeartsSpawner>()->Hearts()->Pool().at(0)->GetSceneObject()};
    for (const Platform::SceneObject* pickup : pickups) {
        EXPECT_TRUE(_world.GetIgnoreLayerCollision(pickup->Layer(), enemies)) << pickup->Name();
        EXPECT_FALSE(_world.GetIgnoreLayerCollision(pickup->Layer(), hero->Layer())) << pickup->Name();
    }
}

// Each effect loads cleanly and shows particles within a frame or two of being played.
class ParticlePrefab : public ArenaSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ParticlePrefab, LoadsAndPlays) {
    // Errors logged while the scene loaded are left out of the comparison, which concerns the
    // prefab alone.
    int errorsBefore = _log.Count(Platform::LogLevel::Error);
    Platform::SceneObject* prefab = Platform::PrefabLibrary::Load(GetParam());
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(_log.Count(Platform::LogLevel::Error), errorsBefore);
    Platform::SceneObject* owner = Platform::SceneObject::Create("Owner");
    Platform::SceneObject* effect = Platform::Cloner::Instantiate(*prefab, owner->GetTransform());
    effect->SetActive(true);
    auto* particles = effect->GetComponent<Platform::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    if (auto* smart = effect->GetComponent<SmartParticle>()) {
        smart->PlayWithoutParent();
    } else {
        particles->Play();
    }
    Frames(3);
    EXPECT_GT(particles->ParticleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Effects, ParticlePrefab,
                         ::testing::Values("prefabs/particles/enemy_death.prefab.json",
                                           "prefabs/particles/experience_gained.prefab.json",
                                           "prefabs/particles/healed.prefab.json",
                                           "prefabs/particles/hero_air.prefab.json"),
                         [](const auto& testInfo) {
                             // gtest takes letters, digits and underscores in a parameter name,
                             // not slashes or dots. The path enemy_death.prefab.json loses .json,
                             // then .prefab, then its underscore, and becomes enemydeath.
                             std::string name = std::filesystem::path(testInfo.param).stem().stem().string();
                             std::erase(name, '_');
                             return name;
                         });

} // namespace
