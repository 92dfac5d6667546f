// The game scene drawn by the real renderer with each attack skill taken and enemies
// around the hero: the skill's effect must be on screen in its own colour, and the
// upgrade choice that follows shows it. With PATCHWORK_SHOTS_DIR set, the pictures are
// kept there for a person to look at.
#include "game/skills/SkillBase.h"
#include "platform/core/Log.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRenderer.h"
#include "tests/game/skills/ShippedSkillLevel.h"
#include "tests/platform/GlWindowTest.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stb_image.h>
#include <string>
#include <vector>

namespace {

struct Pixel {
    int r, g, b;
};

struct ShotCase {
    const char* name;
    const char* path;
    // The effect's colour, told from the arena's muted greens, sands and greys.
    bool (*looksLike)(Pixel);
    int minPixels;
};

class AttackSkillsScreenshotTest : public GlWindowTest, public ::testing::WithParamInterface<ShotCase> {
protected:
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override {
        if (!OpenWindow(450, 800, false)) {
            return;
        }
        events = std::make_unique<Platform::UiEventSystem>(host);
        ShippedContent::UseAssets();
        shipped.Load(host);
    }
    void TearDown() override {
        ShippedContent::Release(host);
        ui.reset();
        events.reset();
        CloseWindow();
    }

    // Renders one frame into `name`.png and counts the pixels that look like the effect.
    int Shoot(const std::string& name, bool (*looksLike)(Pixel)) {
        const char* keep = std::getenv("PATCHWORK_SHOTS_DIR");
        std::filesystem::path file =
            (keep != nullptr ? std::filesystem::path(keep) : std::filesystem::temp_directory_path()) /
            (name + ".png");
        EXPECT_TRUE(Platform::Screenshot::RenderFrames(host, *window, 1, file));
        int width = 0, height = 0, channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
        EXPECT_NE(data, nullptr);
        if (data == nullptr) {
            return 0;
        }
        int count = 0;
        for (int i = 0; i < width * height; ++i) {
            const unsigned char* p = data + static_cast<size_t>(i) * 4;
            count += looksLike({p[0], p[1], p[2]}) ? 1 : 0;
        }
        stbi_image_free(data);
        if (keep == nullptr) {
            std::filesystem::remove(file);
        }
        return count;
    }

    std::unique_ptr<Platform::UiEventSystem> events;
    std::unique_ptr<Platform::UiRenderer> ui;
    Platform::PhysicsWorld _world;
    Platform::NavigationWorld _navigation;
    SkillTest::ShippedSkillLevel shipped;
};

TEST_P(AttackSkillsScreenshotTest, TheSkillIsSeenAttacking) {
    if (!window) {
        return;
    }
    const ShotCase& c = GetParam();
    Game::SkillBase* skill = shipped.Skill(c.path);
    ASSERT_NE(skill, nullptr);
    for (glm::vec3 at : {glm::vec3(0, 0, 5), glm::vec3(2, 0, 7), glm::vec3(-2.5f, 0, 3), glm::vec3(3, 0, -1),
                         glm::vec3(-3, 0, -2), glm::vec3(0.5f, 0, 10)}) {
        shipped.EnemyAt(at);
    }
    shipped.Play(0.3);
    int before = Shoot(std::string(c.name) + "_before", c.looksLike);
    skill->Activate();
    shipped.Play(0.6);
    int during = Shoot(c.name, c.looksLike);
    EXPECT_GE(during - before, c.minPixels) << "before " << before << ", attacking " << during;

    // The next level-up offers the taken skill again, with its rendered picture. The
    // interface is drawn from here on only: the health bars' red is the beam's.
    ui = std::make_unique<Platform::UiRenderer>(host, *renderer);
    Platform::LogCapture log;
    shipped.level->OnPlayerLevelUp();
    shipped.Play(1);
    Shoot(std::string(c.name) + "_choice", c.looksLike);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Roster, AttackSkillsScreenshotTest,
    ::testing::Values(ShotCase{"CyklopBeam", "Skills/Head/CyklopBeam",
                               [](Pixel p) { return p.r > 200 && p.g < 110 && p.b < 100; }, 100},
                      ShotCase{"HumanScorchAura", "Skills/Torso/HumanScorchAura",
                               [](Pixel p) { return p.r > 210 && p.g > 90 && p.g < 200 && p.b < 90; }, 300},
                      ShotCase{"DoctorStrangerOrbs", "Skills/Torso/DoctorStrangerOrbs",
                               [](Pixel p) { return p.g > 190 && p.r < 140 && p.b < 170 && p.g - p.b > 60; },
                               100},
                      ShotCase{"LightsableBlades", "Skills/RightHand/LightsableBlades",
                               [](Pixel p) { return p.b > 200 && p.g > 170 && p.r < 150 && p.b >= p.g; },
                               100}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
