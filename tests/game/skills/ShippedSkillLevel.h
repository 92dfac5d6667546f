#pragma once

// The shipped game scene with one of the hero's attack skills taken, for tests of the
// skills' authored content in the level a player gets.

#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyControlAI.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/TopDownMovement.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillDamage.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/game/ShippedContent.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace SkillTest {

class ShippedSkillLevel {
public:
    // Loads the scene on `host` and gets the level past its opening choice, with the
    // waves' own spawning stopped so that the enemies are the ones a test places.
    void Load(Platform::SceneHost& host) {
        _host = &host;
        host.SetSceneSource(&_source);
        host.LoadScene("Game");
        level = Game::LevelManager::Instance();
        ASSERT_NE(level, nullptr);
        hero = level->Player();
        ASSERT_NE(hero, nullptr);
        level->StartLevel();
        level->ResumeGameplay();
        level->EnemiesController()->StopAllRoutines();
        // A standing hero: what a skill reaches is then its own doing, not the run's.
        hero->Movement()->DisableMovement();
        _hits = Game::SkillDamage::OnHit().Subscribe([this](const Game::SkillDamage::Hit& hit) {
            dealt[hit.skill] += hit.dealt;
            kills[hit.skill] += hit.killed ? 1 : 0;
        });
    }
    ~ShippedSkillLevel() { Game::SkillDamage::OnHit().Unsubscribe(_hits); }

    // The skill at `path` below the hero ("Skills/Head/CyklopBeam"), or null.
    Game::SkillBase* Skill(const std::string& path) const {
        Platform::Transform* t = hero->GetTransform()->Find(path);
        return t != nullptr ? t->GetSceneObject()->GetComponent<Game::SkillBase>() : nullptr;
    }

    // An enemy of the waves standing at `offset` from the hero, in the hero's own frame
    // (+z ahead).
    Game::Enemy* EnemyAt(glm::vec3 offset) {
        Game::EnemiesController* waves = level->EnemiesController();
        EXPECT_EQ(waves->SpawnHorde(1), 1);
        Game::Enemy* enemy = waves->Pool()->GetActiveElements().back();
        enemy->EnemyControlAI()->Stop();
        Platform::Transform* h = hero->GetTransform();
        enemy->EnemyControlAI()->SetPosition(h->Position() + h->Rotation() * offset);
        return enemy;
    }

    void Play(double seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            _host->Frame(1.0 / 60);
        }
    }

    Game::LevelManager* level = nullptr;
    Game::Player* hero = nullptr;
    std::map<const Game::SkillBase*, float> dealt;
    std::map<const Game::SkillBase*, int> kills;

private:
    Platform::SceneHost* _host = nullptr;
    Platform::JsonSceneSource _source;
    Platform::EventToken _hits{};
};

} // namespace SkillTest
