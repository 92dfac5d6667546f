/*
 * Assembles a small enemy fight and gives tests the means to steer it. Build comes first and works
 * from the inside out: ground and mesh, enemy template, enemy data, waves, then the level that
 * ties them together and creates the hero. StartPlaying follows, and after it EnemyAt places
 * enemies and Play lets time pass. The two hooks are read during Build, so setting them later has
 * no effect.
 */
#pragma once

// A level on a flat navigable ground with a standing hero, waves and an enemy template
// built in code, with every authored field set the way content sets it.

#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyControlAI.h"
#include "game/enemies/EnemyData.h"
#include "game/flow/LevelManager.h"
#include "game/player/BaseHealth.h"
#include "game/player/PlayerHealth.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/GameTestKit.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace EnemyTest {

constexpr int EnemyLayer = 9;

class EnemyFixture : public ::testing::Test {
protected:
    // `groundSize` 0 leaves the level without a navigation mesh.
    void Build(float groundSize = 240) {
        // A fixed seed repeats the same random draws in each run, so outcomes do not vary between
        // runs.
        Platform::Random::Seed(11);
        if (groundSize > 0) {
            Platform::SceneObject* ground = Platform::SceneObject::Create("Ground");
            // The box is 1 high and centred at -0.5, which puts its top at height 0, where the
            // hero spawns.
            ground->GetTransform()->SetPosition({0, -0.5f, 0});
            ground->AddComponent<Platform::BoxCollider>()->SetSize({groundSize, 1, groundSize});
            ground->AddComponent<Platform::NavMeshSurface>();
            ASSERT_TRUE(_navigation.BakeScene());
        }
        data = std::make_shared<Game::EnemyData>();
        Game::Enemy* enemyTemplate = MakeEnemyTemplate();
        // The hook runs before the waves and the level exist, so what it adds is in the template
        // before any enemy is made from it.
        if (decorateEnemy) {
            decorateEnemy(*enemyTemplate);
        }
        // The inner call yields the characteristics inside the data object itself, so the outer
        // one writes the template into that object and not into a copy.
        GameTest::Field<Platform::Ref<Game::Enemy>>(
            GameTest::Field<Game::EnemyCharacteristics>(*data, "_enemyOne"), "EnemyTemplate") = enemyTemplate;
        Platform::SceneObject* wavesObject = Platform::SceneObject::Create("Waves");
        waves = wavesObject->AddComponent<Game::EnemiesController>();
        GameTest::Field<std::shared_ptr<Game::EnemyData>>(*waves, "_enemyData") = data;
        Game::Player* heroTemplate = GameTest::MakeHeroTemplate();
        // The hero stands, so contacts are the enemies' doing.
        GameTest::Field<float>(*heroTemplate->GetComponent<Game::TopDownMovement>(), "_moveSpeed") = 0;
        // The waves and the data must exist by now, because the callback hands them to the level
        // while it is being put together.
        level = GameTest::MakeLevel(
            heroTemplate, {GameTest::MakePoint("Spawn", {0, 0, 0})}, [this](Game::LevelManager& l) {
                GameTest::Field<Platform::Ref<Game::EnemiesController>>(l, "EnemiesController") = waves;
                GameTest::Field<std::shared_ptr<Game::EnemyData>>(l, "EnemyData") = data;
                if (levelParts) {
                    levelParts(l);
                }
            });
        // This is the level's own player, not the template built above, so tests must act on this
        // one.
        hero = level->Player();
    }

    static Game::Enemy* MakeEnemyTemplate() {
        Platform::SceneObject* o = GameTest::MakeTemplate("Enemy");
        o->SetLayer(EnemyLayer);
        auto* body = o->AddComponent<Platform::CapsuleCollider>();
        body->SetCenter({0, 0.8f, 0});
        // A second collider around the same centre as the body. The capsule is solid, while this
        // one is a trigger that notices contact without blocking.
        auto* trigger = o->AddComponent<Platform::SphereCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetCenter({0, 0.8f, 0});
        trigger->SetRadius(0.9f);
        o->AddComponent<Platform::NavAgent>()->SetStoppingDistance(1.2f);
        o->AddComponent<Game::BaseHealth>();
        auto* ai = o->AddComponent<Game::EnemyControlAI>();
        auto* enemy = o->AddComponent<Game::Enemy>();
        // The template is built in code, so the link between the two components has to be set by
        // hand.
        GameTest::Field<Platform::Ref<Game::EnemyControlAI>>(*enemy, "_enemyControlAI") = ai;
        return enemy;
    }

    void Play(double seconds) {
        // Adding a half rounds to the nearest frame, so a product just below a whole number does
        // not lose one: 0.05 seconds are 3 frames and 2.9 seconds are 174.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            _host.Frame(1.0 / 60);
        }
    }

    // The level past its first choice, with the first enemy of the waves out.
    void StartPlaying() {
        level->StartLevel();
        level->ResumeGameplay();
    }

    // An enemy out of the pool, standing at `offset` from the hero.
    Game::Enemy* EnemyAt(glm::vec3 offset) {
        EXPECT_EQ(waves->SpawnHorde(1), 1);
        // Relies on the newest active enemy being last in the list.
        Game::Enemy* enemy = waves->Pool()->GetActiveElements().back();
        // Stopped before it is moved, so the enemy stays at the offset instead of chasing the
        // hero.
        enemy->EnemyControlAI()->Stop();
        enemy->EnemyControlAI()->SetPosition(hero->GetTransform()->Position() + offset);
        return enemy;
    }

    float HeroHealth() const { return hero->Health()->CurrentHealth(); }

    // Set before Build by fixtures that need more of the level or of the enemy.
    std::function<void(Game::LevelManager&)> levelParts;
    std::function<void(Game::Enemy&)> decorateEnemy;

    Platform::LogCapture _log;
    Platform::SceneHost _host;
    Platform::PhysicsWorld _physics;
    Platform::NavigationWorld _navigation;
    // The waves and the level hold this same object, so a change a test makes to it reaches both.
    std::shared_ptr<Game::EnemyData> data;
    // This and the two pointers below are null until Build has run, and the scene owns what they
    // point to.
    Game::EnemiesController* waves = nullptr;
    Game::LevelManager* level = nullptr;
    Game::Player* hero = nullptr;
};

} // namespace EnemyTest
