// Each projectile skill of the shipped hero, taken in the shipped level with enemies close
// around, attacks on screen: a real window renders the fight and the hits land. Pictures go
// to PATCHWORK_SHOTS_DIR when it is set, so a person can look at them.
#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyControlAI.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/skills/IIntervalSkill.h"
#include "game/skills/SkillBase.h"
#include "game/skills/SkillDamage.h"
#include "game/skills/SkillsController.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screenshot.h"
#include "tests/game/ShippedContent.h"
#include "tests/platform/GlWindowTest.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Game;

namespace {

struct PictureCase {
    const char* skill;
    // Frames after an attack at which its projectiles are best seen: in flight, or on the
    // ground and then bursting for a bomb.
    std::vector<int> after;
};

class ProjectileSkillsPictureTest : public GlWindowTest, public ::testing::WithParamInterface<PictureCase> {
protected:
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override {
        if (!OpenWindow(540, 960, false)) {
            return;
        }
        ShippedContent::LoadGame(host, _source);
    }
    void TearDown() override {
        ShippedContent::Release(host);
        CloseWindow();
    }

    static std::filesystem::path PictureFile(const std::string& name) {
        const char* dir = std::getenv("PATCHWORK_SHOTS_DIR");
        return std::filesystem::path(dir != nullptr ? dir : std::filesystem::temp_directory_path().string()) /
               (name + ".png");
    }

    // Enemies standing in a ring close around the hero, so every kind of skill finds some.
    static void SurroundHero(EnemiesController& waves, const Player& hero, int count) {
        for (int i = 0; i < count; ++i) {
            if (waves.SpawnHorde(1) != 1) {
                return;
            }
            Enemy* enemy = waves.Pool()->GetActiveElements().back();
            float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            float radius = 5.5f + static_cast<float>(i % 3);
            enemy->EnemyControlAI()->SetPosition(hero.GetTransform()->Position() +
                                                 glm::vec3(std::sin(angle), 0, std::cos(angle)) * radius);
        }
    }

    Platform::PhysicsWorld _world;
    Platform::NavigationWorld _navigation;
    Platform::JsonSceneSource _source;
};

TEST_P(ProjectileSkillsPictureTest, AttacksOnScreen) {
    if (!window) {
        return;
    }
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    Player* hero = level->Player();
    ASSERT_NE(hero, nullptr);
    SkillBase* skill = nullptr;
    for (SkillBase* candidate : hero->SkillsController()->GetComponentsInChildren<SkillBase>(true)) {
        if (candidate->GetSceneObject()->Name() == GetParam().skill) {
            skill = candidate;
        }
    }
    ASSERT_NE(skill, nullptr);
    // Where the hero runs and where the ring's enemies stand come from the game's draws;
    // a fixed seed makes the scene the same whatever ran before in this process.
    Platform::Random::Seed(1);
    level->StartLevel();
    skill->Activate();
    level->ResumeGameplay();
    SurroundHero(*level->EnemiesController(), *hero, 10);

    std::vector<int> attackFrames;
    int frame = 0;
    dynamic_cast<IIntervalSkill&>(*skill).OnStartInterval.Subscribe([&] { attackFrames.push_back(frame); });
    int hits = 0;
    Platform::EventToken token = SkillDamage::OnHit().Subscribe(
        [&](const SkillDamage::Hit& hit) { hits += hit.skill == skill ? 1 : 0; });
    const std::string name = GetParam().skill;
    int pictures = 0;
    for (frame = 0; frame < 240; ++frame) {
        ASSERT_FALSE(window->PumpEvents().quit);
        host.Frame(1.0 / 60);
        // The first attack, before the enemies close in on the hero and hide the shots.
        bool capture = false;
        if (!attackFrames.empty()) {
            for (int delay : GetParam().after) {
                capture = capture || frame == attackFrames[0] + delay;
            }
        }
        if (capture) {
            window->RequestScreenshot(
                PictureFile(name + (pictures == 0 ? "" : "_" + std::to_string(pictures))));
        }
        window->Present();
        if (capture) {
            EXPECT_TRUE(window->LastScreenshotWritten());
            ++pictures;
        }
    }
    SkillDamage::OnHit().Unsubscribe(token);
    EXPECT_EQ(pictures, static_cast<int>(GetParam().after.size()));
    EXPECT_GE(static_cast<int>(attackFrames.size()), 2) << name << " attacked too rarely";
    EXPECT_GE(hits, 1) << name << " hit nobody";
}

INSTANTIATE_TEST_SUITE_P(
    Skills, ProjectileSkillsPictureTest,
    ::testing::Values(PictureCase{"RevisionBolts", {4, 9}}, PictureCase{"MetalmanRepulsor", {4, 9}},
                      PictureCase{"SpiderWeb", {4, 10}}, PictureCase{"MagnetrixShards", {6, 14}},
                      PictureCase{"GoblinatorBombs", {40, 74}}),
    [](const ::testing::TestParamInfo<PictureCase>& testInfo) { return std::string(testInfo.param.skill); });

} // namespace
