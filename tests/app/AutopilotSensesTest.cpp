#include "AutopilotSenses.h"
#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyControlAI.h"
#include "game/enemies/ExperiencesItem.h"
#include "game/enemies/ExperiencesPool.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/game/ShippedContent.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct PickupCase {
    const char* name;
    // Shipped enemies have a layer of their own; content may also leave them on the
    // default one, with the pickups and the scenery.
    bool enemiesOnDefaultLayer;
};

// The shipped arena with a crowd pressed around the hero and experience lying among it.
class AutopilotSensesTest : public ::testing::TestWithParam<PickupCase> {
protected:
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override {
        ShippedContent::UseAssets();
        _host.SetSceneSource(&_source);
        _host.LoadScene("Game");
        _host.Frame(1.0 / 60);
        _level = Game::LevelManager::Instance();
        ASSERT_NE(_level, nullptr);
        ASSERT_NE(_level->Player(), nullptr);
        ASSERT_GT(_level->EnemiesController()->SpawnHorde(60), 0);
    }
    void TearDown() override { ShippedContent::Release(_host); }

    glm::vec3 Hero() const { return _level->Player()->GetTransform()->Position(); }

    // The horde on a tight ring of `radius` around the hero.
    void PressAround(float radius) {
        std::vector<Game::Enemy*> enemies = _level->EnemiesController()->Pool()->GetActiveElements();
        for (size_t i = 0; i < enemies.size(); ++i) {
            float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(enemies.size());
            enemies[i]->GetTransform()->SetPosition(Hero() +
                                                    glm::vec3(std::cos(angle), 0, std::sin(angle)) * radius);
            if (GetParam().enemiesOnDefaultLayer) {
                enemies[i]->GetSceneObject()->SetLayer(0);
            }
        }
    }

    Platform::SceneHost _host;
    Platform::PhysicsWorld _world;
    Platform::NavigationWorld _navigation;
    Platform::JsonSceneSource _source;
    Game::LevelManager* _level = nullptr;
};

TEST_P(AutopilotSensesTest, SeesTheExperienceInSightAndNoEnemyAsAPickup) {
    PressAround(2.5f);
    std::vector<glm::vec2> placed;
    for (glm::vec3 offset : {glm::vec3(3, 0, 0), glm::vec3(-1, 0, 6), glm::vec3(0, 0, -12)}) {
        glm::vec3 at = Hero() + offset;
        ASSERT_NE(_level->ExperiencesPool()->SpawnExperiencesItem(at), nullptr);
        placed.push_back({at.x, at.z});
    }
    _level->ExperiencesPool()->SpawnExperiencesItem(Hero() +
                                                    glm::vec3(AutopilotSenses::SightRadius + 5, 0, 0));

    WorldView view;
    AutopilotSenses::LookForPickups(*_level->Player(), view);

    auto byX = [](glm::vec2 a, glm::vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::sort(view.experience.begin(), view.experience.end(), byX);
    std::sort(placed.begin(), placed.end(), byX);
    ASSERT_EQ(view.experience.size(), placed.size()) << "the one out of sight stays unseen";
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_NEAR(view.experience[i].x, placed[i].x, 1e-3f);
        EXPECT_NEAR(view.experience[i].y, placed[i].y, 1e-3f);
    }
    EXPECT_TRUE(view.hearts.empty());
}

INSTANTIATE_TEST_SUITE_P(Layers, AutopilotSensesTest,
                         ::testing::Values(PickupCase{"EnemiesOnTheirOwnLayer", false},
                                           PickupCase{"EnemiesOnTheDefaultLayer", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
