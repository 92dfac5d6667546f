#include "appcore/SceneManager.h"
#include "game/enemies/EnemiesController.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/ExperiencesPool.h"
#include "game/flow/CameraController.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerExperiences.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/SkillScreenshotsManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"
#include "tests/game/GameTestKit.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace Game;
using Platform::LogLevel;

namespace {

// Writes down every announcement of the level with what a listener can read at that moment.
struct LevelJournal {
    std::vector<std::string> lines;
    // The callbacks keep the address of this journal and are not unsubscribed, so it must not be
    // copied or moved and has to live as long as the level can announce.
    explicit LevelJournal(LevelManager& level) {
        level.OnLevelStateChanged.Subscribe([this, &level] { Write("state", level); });
        level.OnLevelStarted.Subscribe([this, &level] { Write("started", level); });
    }
    void Write(const char* what, LevelManager& level) {
        // Gives lines such as "state Gameplay scale 1". The cast cuts off fractions, which is
        // enough for the scales 0 and 1 used here; 0.5 would read as 0.
        lines.push_back(std::string(what) + " " + LevelStateName(level.CurrentLevelState()) + " scale " +
                        std::to_string(static_cast<int>(Platform::Time::TimeScale())));
    }
};

// A part of the level that notes when it is set up and what the level offers it then.
template <class Part> class RecordingPart : public Part {
public:
    // Each instantiation has its own pointer, so a test sets it once for each part type it
    // records, before the level initializes the part.
    static inline std::vector<std::string>* journal = nullptr;
    // Replaces the part's real set-up without calling it, so the part needs none of its usual
    // scene content.
    void Initialize() override {
        LevelManager* level = LevelManager::Instance();
        // The suffix is the proof of order: it appears only if the hero already exists when the
        // part is set up.
        journal->push_back(this->GetSceneObject()->Name() +
                           (level != nullptr && level->Player() != nullptr ? " with hero" : ""));
    }
};

// A shared part without set-up of its own, standing where the scene would author one.
template <class Part> class SharedPart : public Part {
protected:
    // Its own set-up (a pool filling itself) is not what these tests watch.
    void Awake() override {}
};

// Callers name the recording type and keep the result as its base, which is the type the level's
// fields hold.
template <class Part> Part* MakePart(const char* name) {
    return Platform::SceneObject::Create(name)->AddComponent<Part>();
}

// Subscribes to the hero's death on creation, as the hero's own reactions do.
class DeathWitness : public Platform::Behaviour {
public:
    // Static because the witness that reports sits on the cloned hero, not on the template object
    // to which the test adds it.
    static inline std::vector<std::string>* journal = nullptr;

protected:
    // The object must already carry PlayerHealth, since it is used at once. Subscribing this early
    // puts the witness ahead of the level, which can listen only once the clone exists.
    void Awake() override { GetComponent<PlayerHealth>()->OnDie.Subscribe(this, &DeathWitness::Saw); }

private:
    void Saw() {
        journal->push_back(std::string("hero saw death in ") +
                           LevelStateName(LevelManager::Instance()->CurrentLevelState()));
    }
};

class LevelFlowTest : public ::testing::Test {
protected:
    // Has a hero and one spawn point but no interface, camera or waves, so each such level logs
    // three configuration errors.
    LevelManager* MakeStandardLevel() {
        return GameTest::MakeLevel(GameTest::MakeHeroTemplate(), {GameTest::MakePoint("Spawn", {0, 0, 0})});
    }
    // A single hit big enough to end the hero; on a dead hero it must change nothing.
    static void Kill(LevelManager& level) { level.Player()->Health()->TakeDamage(1000); }

    Platform::LogCapture _log;
    Platform::SceneHost _host;
};

TEST_F(LevelFlowTest, StartingOpensTheFirstChoiceWithPlayPaused) {
    LevelManager* level = MakeStandardLevel();
    EXPECT_EQ(level->CurrentLevelState(), ELevelState::Start);
    LevelJournal journal(*level);
    // One call makes three announcements. The level passes through Gameplay at scale 1, enters the
    // choice and pauses, and only then tells that it started, so listeners of the start already
    // find it paused.
    level->StartLevel();
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"state Gameplay scale 1", "state SelectionUpgrades scale 0",
                                        "started SelectionUpgrades scale 0"}));
    EXPECT_FALSE(level->IsLevelRunning());

    journal.lines.clear();
    // The scale is restored after the announcement: the journal line carries 0 while a read after
    // the call gives 1. Swapping the two would change what listeners of the resume see.
    level->ResumeGameplay();
    EXPECT_EQ(journal.lines, std::vector<std::string>{"state Gameplay scale 0"})
        << "listeners of the return to play still see the pause";
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1);
    EXPECT_TRUE(level->IsLevelRunning());
}

enum class Step { Start, Resume, HeroLevelsUp, HeroDies };

struct FlowCase {
    const char* name;
    // Played in order on a fresh level; the fields below describe the level after the last step.
    std::vector<Step> steps;
    ELevelState state;
    float timeScale;
    // Counts state announcements and leaves out the one for the start, so the case "Start" expects
    // 2 although its journal has three lines.
    size_t announcements;
};

class Flow : public LevelFlowTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(Flow, EveryOperationSetsItsStateAndAnEndedLevelStaysEnded) {
    const FlowCase& c = GetParam();
    LevelManager* level = MakeStandardLevel();
    LevelJournal journal(*level);
    for (Step step : c.steps) {
        switch (step) {
        case Step::Start:
            level->StartLevel();
            break;
        case Step::Resume:
            level->ResumeGameplay();
            break;
        case Step::HeroLevelsUp:
            // Adds the full amount of the current level, read anew at each step, so it is enough
            // for a level-up however often the step is repeated.
            level->Player()->Experiences()->AddExperiences(
                level->Player()->Experiences()->CurrentMaxExperiences());
            break;
        case Step::HeroDies:
            Kill(*level);
            break;
        }
    }
    EXPECT_EQ(level->CurrentLevelState(), c.state);
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), c.timeScale);
    size_t stateChanges = 0;
    for (const std::string& line : journal.lines) {
        // True only for lines that begin with "state"; "started" differs from it at the fourth
        // letter and is not counted.
        stateChanges += line.rfind("state", 0) == 0 ? 1 : 0;
        EXPECT_EQ(line.find("Win"), std::string::npos) << "no operation enters Win";
    }
    EXPECT_EQ(stateChanges, c.announcements);
}

// The counts add up from the steps. Start announces 2, a resume makes it 3, and a level-up or a
// death after that makes it 4. A level-up during the choice still adds one, 2 + 1 = 3, although
// the state stays the same. After a loss the count stays at 4, because further level-ups are
// ignored. The last argument uses the case name as the test name, so names have to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Flow,
    ::testing::Values(FlowCase{"Start", {Step::Start}, ELevelState::SelectionUpgrades, 0, 2},
                      FlowCase{"Resume", {Step::Start, Step::Resume}, ELevelState::Gameplay, 1, 3},
                      FlowCase{"LevelUpPausesAgain",
                               {Step::Start, Step::Resume, Step::HeroLevelsUp},
                               ELevelState::SelectionUpgrades,
                               0,
                               4},
                      FlowCase{"LevelUpDuringTheChoiceAnnouncesAgain",
                               {Step::Start, Step::HeroLevelsUp},
                               ELevelState::SelectionUpgrades,
                               0,
                               3},
                      FlowCase{"DeathLosesAndKeepsTheTimeScale",
                               {Step::Start, Step::Resume, Step::HeroDies},
                               ELevelState::Lose,
                               1,
                               4},
                      FlowCase{"LevelUpAfterTheLossIsIgnored",
                               {Step::Start, Step::Resume, Step::HeroDies, Step::HeroLevelsUp},
                               ELevelState::Lose,
                               1,
                               4},
                      FlowCase{
                          "LevelUpsDuringTheLossNeverPauseIt",
                          {Step::Start, Step::Resume, Step::HeroDies, Step::HeroLevelsUp, Step::HeroLevelsUp},
                          ELevelState::Lose,
                          1,
                          4},
                      FlowCase{"ResumeWithoutStart", {Step::Resume}, ELevelState::Gameplay, 1, 1},
                      FlowCase{"NothingHappensBeforeStart", {}, ELevelState::Start, 1, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(LevelFlowTest, TheHerosOwnDeathHandlerRunsBeforeTheLevelIsLost) {
    std::vector<std::string> journal;
    DeathWitness::journal = &journal;
    Game::Player* heroTemplate = GameTest::MakeHeroTemplate();
    // Added to the template before the level clones it, so the level's hero comes with a witness
    // of its own.
    heroTemplate->GetSceneObject()->AddComponent<DeathWitness>();
    LevelManager* level = GameTest::MakeLevel(heroTemplate, {GameTest::MakePoint("Spawn", {0, 0, 0})});
    level->OnLevelStateChanged.Subscribe(
        [&] { journal.push_back(std::string("level ") + LevelStateName(level->CurrentLevelState())); });
    level->StartLevel();
    level->ResumeGameplay();
    // Drops the announcements of the start and the resume, leaving just what the death causes.
    journal.clear();
    Kill(*level);
    EXPECT_EQ(journal, (std::vector<std::string>{"hero saw death in Gameplay", "level Lose"}));
    Kill(*level);
    EXPECT_EQ(journal.size(), 2u) << "a dead hero does not lose the level twice";
}

TEST_F(LevelFlowTest, TheLevelSetsUpItsPartsInOrderOnceTheHeroExistsAndHandsThemOut) {
    std::vector<std::string> journal;
    // Set before the level is made, because the parts write to these journals during its set-up.
    RecordingPart<UIManager>::journal = &journal;
    RecordingPart<CameraController>::journal = &journal;
    RecordingPart<EnemiesController>::journal = &journal;
    UIManager* ui = MakePart<RecordingPart<UIManager>>("Interface");
    Game::CameraController* camera = MakePart<RecordingPart<Game::CameraController>>("Camera");
    Game::EnemiesController* enemies = MakePart<RecordingPart<Game::EnemiesController>>("Waves");
    // This part and the next are handed out by the level but record nothing, so they are missing
    // from the expected journal.
    ExperiencesPool* experiences = MakePart<SharedPart<ExperiencesPool>>("Experiences");
    SkillScreenshotsManager* screenshots = MakePart<SharedPart<SkillScreenshotsManager>>("Screenshots");
    auto enemyData = std::make_shared<EnemyData>();
    LevelManager* level = GameTest::MakeLevel(
        GameTest::MakeHeroTemplate(), {GameTest::MakePoint("Spawn", {0, 0, 0})}, [&](LevelManager& l) {
            // Fields are reached by name and must be given the exact type the level holds: a Ref
            // for parts in the scene, a shared_ptr for data. They are filled before the level sets
            // itself up, as the journal checked right after shows.
            GameTest::Field<Platform::Ref<UIManager>>(l, "UI") = ui;
            GameTest::Field<Platform::Ref<ExperiencesPool>>(l, "ExperiencesPool") = experiences;
            GameTest::Field<Platform::Ref<SkillScreenshotsManager>>(l, "SkillScreenshotsManager") =
                screenshots;
            GameTest::Field<Platform::Ref<Game::EnemiesController>>(l, "EnemiesController") = enemies;
            GameTest::Field<Platform::Ref<Game::CameraController>>(l, "CameraController") = camera;
            GameTest::Field<std::shared_ptr<EnemyData>>(l, "EnemyData") = enemyData;
        });
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Interface with hero", "Camera with hero", "Waves with hero"}));
    // Other errors may occur; just the complaint about an unset part must not, since each one was
    // supplied.
    for (const std::string& error : _log.Messages(LogLevel::Error)) {
        EXPECT_EQ(error.find("is not set in the scene"), std::string::npos) << error;
    }

    EXPECT_EQ(level->UI(), ui);
    EXPECT_EQ(level->ExperiencesPool(), experiences);
    EXPECT_EQ(level->SkillScreenshotsManager(), screenshots);
    EXPECT_EQ(level->EnemiesController(), enemies);
    EXPECT_EQ(level->CameraController(), camera);
    EXPECT_EQ(level->EnemyData(), enemyData.get());

    // Destroyed at once instead of at the end of a frame, so the next reads already meet the dead
    // references.
    Platform::SceneObject::DestroyImmediate(ui->GetSceneObject());
    Platform::SceneObject::DestroyImmediate(experiences->GetSceneObject());
    EXPECT_EQ(level->UI(), nullptr) << "a destroyed part reads as absent";
    EXPECT_EQ(level->ExperiencesPool(), nullptr);
}

TEST_F(LevelFlowTest, AbsentPartsAreReportedAsConfigurationErrorsAndTheLevelGoesOn) {
    LevelManager* level = MakeStandardLevel();
    auto errors = _log.Messages(LogLevel::Error);
    // The reports follow the set-up order of interface, camera and waves. The experiences pool,
    // the screenshots manager and the enemy data are absent too but are not reported.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("UI"), std::string::npos);
    EXPECT_NE(errors[1].find("CameraController"), std::string::npos);
    EXPECT_NE(errors[2].find("EnemiesController"), std::string::npos);
    ASSERT_NE(level->Player(), nullptr);
    level->StartLevel();
    EXPECT_EQ(level->CurrentLevelState(), ELevelState::SelectionUpgrades);
}

struct SpawnCase {
    const char* name;
    // How many spawn points the level may choose from.
    int points;
    // How many levels are built one after another to sample the choice.
    int levels;
};

class Spawning : public LevelFlowTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(Spawning, TheHeroStartsAtARandomSpawnPointWithItsPose) {
    const SpawnCase& c = GetParam();
    Game::Player* heroTemplate = GameTest::MakeHeroTemplate();
    std::vector<Platform::Transform*> points;
    for (int i = 0; i < c.points; ++i) {
        // Each point has its own place and turn, and none is the default pose: point 0 is at (1,
        // 0, -2) turned by 10 degrees, point 2 at (7, 0, -2) turned by 90. A hero left at the
        // origin would match none.
        points.push_back(GameTest::MakePoint("Spawn" + std::to_string(i), {3.0f * i + 1, 0, -2},
                                             Platform::Rotation::Euler(0, 40.0f * i + 10, 0)));
    }
    // A fixed seed makes the draws the same on each run, so the check for evenness cannot fail by
    // chance.
    Platform::Random::Seed(11);
    std::map<int, int> chosen;
    for (int run = 0; run < c.levels; ++run) {
        LevelManager* level = GameTest::MakeLevel(heroTemplate, points);
        Platform::Transform* hero = level->Player()->GetTransform();
        int index = -1;
        for (int i = 0; i < c.points; ++i) {
            if (glm::length(hero->Position() - points[i]->Position()) < 1e-5f) {
                index = i;
                EXPECT_LT(Platform::Rotation::Angle(hero->Rotation(), points[i]->Rotation()), 0.01f);
            }
        }
        ASSERT_GE(index, 0) << "the hero stands on one of the points";
        // The hero takes over the point's pose without becoming its child.
        EXPECT_EQ(hero->Parent(), nullptr);
        ++chosen[index];
        // The hero is a root object and does not go with the level, so both are destroyed. A level
        // left alive would make the next one a duplicate that clones no hero.
        Platform::SceneObject::DestroyImmediate(hero->GetSceneObject());
        Platform::SceneObject::DestroyImmediate(level->GetSceneObject());
    }
    // The map gains an entry only when a point is chosen, so its size tells how many were used.
    ASSERT_EQ(static_cast<int>(chosen.size()), c.points) << "every point is chosen";
    for (auto [index, count] : chosen) {
        // With 600 levels and three points the expected count is 200 and the margin 50, so 150 to
        // 250 passes. With one point the count is exactly 20.
        EXPECT_NEAR(count, c.levels / c.points, c.levels / c.points * 0.25) << "point " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Spawning,
                         ::testing::Values(SpawnCase{"OnePointAlways", 1, 20},
                                           SpawnCase{"ThreePointsEvenly", 3, 600}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(LevelFlowTest, BadSpawnContentIsReportedAndTheHeroStillStarts) {
    Platform::Transform* gone = GameTest::MakePoint("Gone", {9, 0, 9});
    Platform::Transform* kept = GameTest::MakePoint("Kept", {2, 0, 5});
    Platform::SceneObject::DestroyImmediate(gone->GetSceneObject());

    // Clears earlier messages so that index 0 below is the first error of this level.
    _log.Clear();
    LevelManager* withAGap = GameTest::MakeLevel(GameTest::MakeHeroTemplate(), {nullptr, kept});
    EXPECT_EQ(withAGap->Player()->GetTransform()->Position(), glm::vec3(2, 0, 5))
        << "only live points are drawn";
    // The spawn report comes before those of the absent parts and names the index of the gap.
    EXPECT_TRUE(_log.Messages(LogLevel::Error)[0].find("_playerSpawnPoints[0]") != std::string::npos);
    Platform::SceneObject::DestroyImmediate(withAGap->Player()->GetSceneObject());
    Platform::SceneObject::DestroyImmediate(withAGap->GetSceneObject());

    _log.Clear();
    // With no points at all the level's own position is the fallback, so it is moved away from the
    // origin to be recognizable.
    LevelManager* none = GameTest::MakeLevel(GameTest::MakeHeroTemplate(), {}, [](LevelManager& l) {
        l.GetTransform()->SetPosition({-3, 0, 1});
    });
    ASSERT_NE(none->Player(), nullptr);
    EXPECT_EQ(none->Player()->GetTransform()->Position(), glm::vec3(-3, 0, 1)) << "at the level's own pose";
    // One error for the missing spawn points plus the three that each level without parts logs.
    EXPECT_EQ(_log.Count(LogLevel::Error), 4) << "no spawn point, and the three absent parts";
}

TEST_F(LevelFlowTest, WithoutAHeroTemplateTheLevelRunsWithoutAHero) {
    LevelManager* level = GameTest::MakeLevel(nullptr, {GameTest::MakePoint("Spawn", {0, 0, 0})});
    EXPECT_EQ(level->Player(), nullptr);
    EXPECT_TRUE(_log.Messages(LogLevel::Error)[0].find("_playerTemplate") != std::string::npos);
    // The states do not depend on a hero: starting and resuming work with none.
    level->StartLevel();
    level->ResumeGameplay();
    EXPECT_EQ(level->CurrentLevelState(), ELevelState::Gameplay);
}

TEST_F(LevelFlowTest, ASecondLevelRemovesItselfAndAReplacementRegisters) {
    LevelManager* first = MakeStandardLevel();
    EXPECT_EQ(LevelManager::Instance(), first);
    size_t heroes = first->Player() != nullptr ? 1 : 0;
    // Held as a reference because the duplicate is destroyed during the next frame; until then it
    // can still be read.
    Platform::Ref<LevelManager> second = MakeStandardLevel();
    EXPECT_EQ(LevelManager::Instance(), first);
    EXPECT_EQ(second->Player(), nullptr) << "the duplicate clones no hero";
    EXPECT_EQ(heroes, 1u);
    _host.Frame(1.0 / 60);
    EXPECT_FALSE(second) << "the duplicate's object is gone at the end of the frame";

    // If the duplicate also listened, its reaction would show here as a second owner of the same
    // hero's level-up.
    first->Player()->Experiences()->AddExperiences(1000);
    EXPECT_EQ(first->CurrentLevelState(), ELevelState::SelectionUpgrades) << "only the first one listens";

    Platform::SceneObject::DestroyImmediate(first->GetSceneObject());
    EXPECT_EQ(LevelManager::Instance(), nullptr) << "a destroyed level counts as absent";
    // A new level can register because the destroyed one no longer holds the place.
    LevelManager* replacement = MakeStandardLevel();
    EXPECT_EQ(LevelManager::Instance(), replacement);
    EXPECT_NE(replacement->Player(), nullptr);
}

} // namespace
