// Pictures of the shield and the hammer at work in the shipped level, as a player sees
// them: the program runs windowed with the skill taken and enemies close by, and keeps its
// last frame. PATCHWORK_SKILL_SHOTS names a folder to keep the pictures in.
#include "GameProgram.h"
#include "game/enemies/EnemiesController.h"
#include "game/enemies/EnemyControlAI.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/skills/SkillBase.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Program.h"
#include "platform/core/SceneObject.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Game;

namespace {

struct ShotCase {
    std::string name;
    std::string skillPath;
    // Sets the moment of the picture, since the last frame is the one kept.
    int framesAfterTaking;
};

// Starts the level, closes its first choice, takes the skill and puts enemies near the hero.
class Taker {
public:
    explicit Taker(const ShotCase& c) : _case(c) {}

    // Called after every frame, it moves the level on by at most one state per call. A missing
    // level or an unfinished take is simply tried again on the next frame, and the result is true
    // in all cases.
    bool Step() {
        LevelManager* level = LevelManager::Instance();
        if (level == nullptr) {
            return true;
        }
        switch (level->CurrentLevelState()) {
        case ELevelState::Start:
            level->StartLevel();
            return true;
        case ELevelState::SelectionUpgrades:
            level->ResumeGameplay();
            return true;
        default:
            break;
        }
        if (!taken) {
            Take(*level);
        }
        return true;
    }

    // Stays false until the skill is found and activated. The test reads it after the run, so a
    // wrong path fails there and not only in the picture.
    bool taken = false;

private:
    void Take(LevelManager& level) {
        Platform::Transform* at = level.Player()->GetTransform()->Find(_case.skillPath);
        SkillBase* skill = at != nullptr ? at->GetSceneObject()->GetComponent<SkillBase>() : nullptr;
        if (skill == nullptr) {
            return;
        }
        EnemiesController* waves = level.EnemiesController();
        // Read once, so all four enemies are placed around the same point.
        const glm::vec3 hero = level.Player()->GetTransform()->Position();
        for (glm::vec3 offset : {glm::vec3(1.5f, 0, 3.5f), glm::vec3(-2.5f, 0, 4.5f), glm::vec3(3, 0, 6.5f),
                                 glm::vec3(-1, 0, 7.5f)}) {
            // A spawn that fails is passed over and the skill is still taken, so the picture may
            // show fewer enemies.
            if (waves != nullptr && waves->SpawnHorde(1) == 1) {
                // The newest enemy is at the back only right after its own spawn, so it is placed
                // before the next one comes.
                Enemy* enemy = waves->Pool()->GetActiveElements().back();
                enemy->EnemyControlAI()->Stop();
                enemy->EnemyControlAI()->SetPosition(hero + offset);
            }
        }
        skill->Activate();
        taken = true;
    }

    ShotCase _case;
};

class HandSkillsShotTest : public ::testing::TestWithParam<ShotCase> {};

TEST_P(HandSkillsShotTest, TheSkillIsSeenAttackingInTheLevel) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "pictures need a display";
    }
    const char* keep = std::getenv("PATCHWORK_SKILL_SHOTS");
    // The process id in the folder name keeps runs going on at the same time apart.
    std::filesystem::path dir = keep != nullptr ? std::filesystem::path(keep)
                                                : std::filesystem::temp_directory_path() /
                                                      ("skill-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::path shot = dir / ("skill_" + GetParam().name + ".png");
    // Clears a picture left by an earlier run, so the file found afterwards must come from this
    // one.
    std::filesystem::remove(shot);

    Platform::LaunchOptions options;
    options.scene = "Game";
    // The choice and the take come first, then the frames of the attack.
    options.frames = 4 + GetParam().framesAfterTaking;
    options.screenshotFile = shot.string();
    // The hook below holds a reference to this object, so it has to outlive the run.
    Taker taker(GetParam());
    Platform::Program::Hooks hooks = GameProgram::Hooks();
    hooks.afterFrame = [&taker](Platform::SceneHost&) { return taker.Step(); };
    ASSERT_EQ(Platform::Program::Run(options, hooks), 0);
    EXPECT_TRUE(taker.taken);
    ASSERT_TRUE(std::filesystem::exists(shot));
    // Catches a file that was created but hardly filled. What the picture shows is left to the
    // viewer.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    // Only the temporary folder is removed; one named by the caller is kept.
    if (keep == nullptr) {
        std::filesystem::remove_all(dir);
    }
}

// With the 4 frames of lead-in the runs last 28, 40 and 88 frames. The hammer is taken twice to
// show an early and a late moment of the same attack.
INSTANTIATE_TEST_SUITE_P(Skills, HandSkillsShotTest,
                         ::testing::Values(ShotCase{"shield", "Skills/LeftHand/ShieldbearerShield", 24},
                                           ShotCase{"hammer", "Skills/RightHand/SnoreHammer", 36},
                                           ShotCase{"hammer_back", "Skills/RightHand/SnoreHammer", 84}),
                         [](const ::testing::TestParamInfo<ShotCase>& testInfo) {
                             return testInfo.param.name;
                         });

} // namespace
