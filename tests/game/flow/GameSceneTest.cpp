/*
 * Loads the shipped game scene into a real host and plays it in fixed steps of a sixtieth of a
 * second, checking the state the level reaches. One fixture loads the scene before each test and
 * releases it afterwards, and its helpers step time, call level methods by name and read which
 * pages, panel and heroes exist. A derived fixture adds audio and puts recorders on haptics and
 * analytics, which write into one shared journal, so the order of cues across systems can be
 * compared as a single list. The recorders have to be in place before the scene loads and be
 * detached before the journal goes away.
 */
#include "GameRegistration.h"
#include "appcore/SceneManager.h"
#include "appcore/audio/AudioGroupManager.h"
#include "game/audio/SFXManager.h"
#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/SmartParticle.h"
#include "game/flow/CameraController.h"
#include "game/flow/GameFlowTypes.h"
#include "game/flow/LevelManager.h"
#include "game/player/GamePlayerTypes.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/player/TopDownMovement.h"
#include "game/ui/HealthBarView.h"
#include "game/ui/PageGameplay.h"
#include "platform/app/Program.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentTypes.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/ImpostorSource.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Text.h"
#include "tests/game/GameTestKit.h"
#include "tests/game/ShippedContent.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Game;
using Platform::LogLevel;

namespace {

// The shipped game scene, loaded from the assets with every type the program registers.
class GameSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override { ShippedContent::LoadGame(_host, _source); }
    void TearDown() override { ShippedContent::Release(_host); }
    // Time here is simulated, not waited for: 60 frames make one second of game time however fast
    // the test runs.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _host.Frame(1.0 / 60);
        }
    }
    // Finds the method through the type registry and invokes it with no arguments, so a method
    // that was never registered fails here. The assertion returns from this helper alone; the
    // calling test carries on after it.
    void Call(LevelManager& level, const char* method) {
        const auto* fn = Platform::TypeRegistry::FindMethodFor(level, "LevelManager", method);
        ASSERT_NE(fn, nullptr) << method;
        (*fn)(level, {});
    }
    // Which of the interface's pages are on screen, as "Name" per active page.
    static std::string Pages() {
        // Names are joined in the order of this list, not of the scene, so expected strings must
        // follow it: with StartPage and PlayerPage both active the result is "PlayerPage
        // StartPage". A page that can't be found is left out just like an inactive one.
        std::string shown;
        for (const char* name : {"PlayerPage", "StartPage", "GameplayPage", "LosePage"}) {
            Platform::SceneObject* page = Platform::SceneObject::Find(name);
            if (page != nullptr && page->ActiveInHierarchy()) {
                shown += shown.empty() ? name : std::string(" ") + name;
            }
        }
        return shown;
    }
    // A missing panel also counts as closed, so a false result alone doesn't prove that the panel
    // exists.
    static bool PanelOpen() {
        Platform::SceneObject* panel = Platform::SceneObject::Find("UpgradePanel");
        return panel != nullptr && panel->ActiveInHierarchy();
    }
    // Looks at root objects without descending into children, so a hero parented under something
    // else isn't counted.
    static std::vector<Game::Player*> Heroes() {
        std::vector<Game::Player*> heroes;
        for (Platform::SceneObject* root : Platform::SceneHost::Get().ActiveScene().RootObjects()) {
            if (auto* hero = root->GetComponent<Game::Player>()) {
                heroes.push_back(hero);
            }
        }
        return heroes;
    }

    // Declared first, so it is constructed before the host and before SetUp loads the scene; that
    // is how the first test can read messages logged during loading. Destruction runs in reverse,
    // taking the source and the worlds before the host.
    Platform::LogCapture _log;
    Platform::SceneHost _host;
    Platform::PhysicsWorld _world;
    Platform::NavigationWorld _navigation;
    Platform::JsonSceneSource _source;
};

TEST_F(GameSceneTest, LoadsWithTheHeroAtASpawnPointAndOnlyTheAbsentPartsReported) {
    std::vector<std::string> errors = _log.Messages(LogLevel::Error);
    // The message is evaluated only when the expectation fails, which means the list has an
    // element; indexing it never happens on an empty list.
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0)
        << (_log.Messages(LogLevel::Warning).empty() ? "" : _log.Messages(LogLevel::Warning)[0]);
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->CurrentLevelState(), ELevelState::Start);
    // Asserted rather than expected because the first element is read just below.
    ASSERT_EQ(Heroes().size(), 1u);
    Game::Player* hero = level->Player();
    ASSERT_EQ(hero, Heroes()[0]);
    ASSERT_NE(hero->Pivots().LeftEye(), nullptr);
    EXPECT_TRUE(hero->Pivots().LeftEye()->IsChildOf(*hero->GetTransform())) << "pivots point into the clone";
    ASSERT_NE(hero->HealthPointer(), nullptr);
    EXPECT_TRUE(hero->HealthPointer()->IsChildOf(*hero->GetTransform()));
    EXPECT_FLOAT_EQ(hero->Health()->CurrentHealth(), 100);

    // Any of the three points will do, so the test doesn't depend on which one the level picks.
    bool onAPoint = false;
    for (const char* name : {"SpawnCenter", "SpawnWest", "SpawnEast"}) {
        auto* point = Platform::SceneObject::Find(name)->GetTransform();
        onAPoint = onAPoint || glm::length(point->Position() - hero->GetTransform()->Position()) < 1e-5f;
    }
    EXPECT_TRUE(onAPoint);
    EXPECT_NE(Platform::Camera::Main(), nullptr);

    ASSERT_NE(level->CameraController(), nullptr);
    EXPECT_EQ(level->CameraController()->GetTransform()->Position(), hero->GetTransform()->Position());
    EXPECT_EQ(level->CameraController()->Camera(), Platform::Camera::Main());
    Platform::Transform* views = Platform::SceneObject::Find("Views")->GetTransform();
    ASSERT_EQ(views->ChildCount(), 1 + EnemiesController::InitialEnemies)
        << "the hero's health bar and one for each enemy the pool cloned";
    for (int i = 0; i < views->ChildCount(); ++i) {
        EXPECT_NE(views->GetChild(i)->GetSceneObject()->GetComponent<HealthBarView>(), nullptr);
    }
}

TEST_F(GameSceneTest, TheWavesSpawnTheAuthoredEnemyOnTheRingAroundTheHero) {
    LevelManager* level = LevelManager::Instance();
    Game::EnemiesController* waves = level->EnemiesController();
    ASSERT_NE(waves, nullptr);
    ASSERT_NE(level->EnemyData(), nullptr);
    EXPECT_FLOAT_EQ(level->EnemyData()->EnemyOne().Damage, 5);
    std::vector<std::pair<float, float>> spawns; // distance from the hero, health
    // Subscribed before the level starts, so the first spawn is counted too. The assertion inside
    // leaves the callback, not the test.
    waves->OnEnemySpawned.Subscribe([&](Game::Enemy& e) {
        glm::vec3 d = e.GetTransform()->Position() - level->Player()->GetTransform()->Position();
        // Height is dropped so that the ring is measured on the ground: an offset of (30, 2, 40)
        // counts as 50.
        spawns.push_back({std::hypot(d.x, d.z), e.Health()->MaxHealth()});
        EXPECT_NE(e.Center(), nullptr);
        EXPECT_NE(e.Head(), nullptr);
        EXPECT_NE(e.HealthBar(), nullptr);
        EXPECT_NE(e.GetComponentInChildren<Game::SmartParticle>(true), nullptr) << "the death burst";
        auto* impostor = e.GetComponentInChildren<Platform::ImpostorSource>(true);
        ASSERT_NE(impostor, nullptr);
        EXPECT_EQ(impostor->Key(), "Enemy");
        EXPECT_EQ(impostor->GetSceneObject()->Name(), "Model");
        EXPECT_NE(impostor->CycleAnimator(), nullptr) << "far enemies are pictured in poses of their run";
    });
    level->StartLevel();
    // Starting leaves the level waiting on an upgrade choice; resuming directly gets past it
    // without taking a skill.
    level->ResumeGameplay();
    Frames(3 * 60);
    ASSERT_EQ(spawns.size(), 4u);
    for (auto [distance, health] : spawns) {
        EXPECT_GE(distance, 30);
        EXPECT_LE(distance, 90);
        EXPECT_FLOAT_EQ(health, 100);
    }
    // Other warnings are tolerated here; just these two subjects are ruled out.
    for (const std::string& warning : _log.Messages(LogLevel::Warning)) {
        EXPECT_EQ(warning.find("navigation mesh"), std::string::npos) << warning;
        EXPECT_EQ(warning.find("Animator"), std::string::npos)
            << "parameters reach the baked set: " << warning;
    }
}

TEST_F(GameSceneTest, AuthoredControlsPlayTheLevelAndRestartBeginsANewRun) {
    LevelManager* level = LevelManager::Instance();
    Game::Player* hero = level->Player();
    glm::vec3 start = hero->GetTransform()->Position();
    Frames(10);
    EXPECT_EQ(hero->GetTransform()->Position(), start) << "the hero waits for the start";
    EXPECT_EQ(Pages(), "PlayerPage StartPage");

    Call(*level, "StartLevel");
    // The first choice offers the attack skills and waits; taking one resumes play.
    EXPECT_EQ(level->CurrentLevelState(), ELevelState::SelectionUpgrades);
    EXPECT_TRUE(PanelOpen());
    auto* page = Platform::SceneObject::Find("GameplayPage")->GetComponent<Game::PageGameplay>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->ChooseOffered(0, Game::EUpgradeSource::Key));
    EXPECT_EQ(level->CurrentLevelState(), ELevelState::Gameplay);
    Frames(30);
    EXPECT_FALSE(PanelOpen());
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1);
    // Looks again half a second later, which catches a panel that closes and then reopens.
    Frames(30);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Pages(), "PlayerPage GameplayPage");
    // Taken afresh because the hero has had a second of play since the choice; the distance must
    // cover just the next 60 frames. At 5 units a second that is 5, and 4.9 to 5.1 passes.
    start = hero->GetTransform()->Position();
    Frames(60);
    glm::vec3 ran = hero->GetTransform()->Position() - start;
    EXPECT_NEAR(glm::length(glm::vec3(ran.x, 0, ran.z)), 5, 0.1f)
        << "a second of running at the authored speed";
    EXPECT_NEAR(hero->GetTransform()->Position().y, 0, 0.05f) << "on the arena's ground";

    // Far more than the hero's 100 health, so one hit is enough. The state is checked with no
    // frame in between, so the loss must happen inside this call, while the page gets 30 frames to
    // appear.
    hero->Health()->TakeDamage(1000);
    EXPECT_EQ(level->CurrentLevelState(), ELevelState::Lose);
    EXPECT_FLOAT_EQ(Platform::Time::TimeScale(), 1);
    Frames(30);
    EXPECT_EQ(Pages(), "PlayerPage LosePage");

    // These references turn false once their objects are destroyed, which raw pointers can't show.
    // After the reload the raw level and hero pointers must not be used.
    Platform::Ref<LevelManager> oldLevel = level;
    Platform::Ref<Game::Player> oldHero = hero;
    Call(*level, "Restart");
    // The reload needs frames to take effect, so this steps until the old level is gone and gives
    // up after 30.
    for (int i = 0; i < 30 && oldLevel; ++i) {
        Frames(1);
    }
    EXPECT_FALSE(oldLevel) << "the reload replaced the level";
    EXPECT_FALSE(oldHero);
    LevelManager* next = LevelManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->CurrentLevelState(), ELevelState::Start);
    EXPECT_EQ(Heroes().size(), 1u);
    EXPECT_EQ(_host.ActiveSceneName(), "Game");
}

} // namespace

namespace {

// Writes each pattern into a journal it doesn't own, so the journal must outlive the device.
class RecordingHaptics : public Platform::HapticsDevice {
public:
    explicit RecordingHaptics(std::vector<std::string>& journal) : _journal(journal) {}
    bool Play(Platform::HapticPattern pattern) override {
        _journal.push_back(std::string("haptic ") + Platform::HapticPatternName(pattern));
        return true;
    }
    std::string Name() const override { return "recorder"; }

private:
    std::vector<std::string>& _journal;
};

// The shipped scene with sound on the null output, haptics and analytics recorded.
class OutcomeCuesTest : public GameSceneTest {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from sharing a file: process
        // 4242 writes cues-4242.jsonl.
        _analyticsFile =
            std::filesystem::temp_directory_path() / ("cues-" + std::to_string(::getpid()) + ".jsonl");
        Platform::Analytics::UseFile(_analyticsFile);
        Platform::Haptics::Reset();
        Platform::Haptics::SetDevice(std::make_unique<RecordingHaptics>(_journal));
        _analyticsToken = Platform::Analytics::OnEvent().Subscribe([this](const std::string& line) {
            auto status = nlohmann::json::parse(line)["status"].get<std::string>();
            _journal.push_back("analytics " + status);
            // The lose sound is already playing when the failure is reported.
            if (status == "Fail" && SFXManager::Instance() != nullptr) {
                // Sampled inside the callback because the order is the point: a check after the
                // test's hit couldn't tell whether the sound began before or after the report.
                auto* group = AppCore::AudioGroupManager::Instance()->DefaultGroup().get();
                loseSoundBeforeFail = group->GetStreamByClip(SFXManager::Instance()->Lose()) != nullptr;
            }
        });
        GameSceneTest::SetUp();
    }
    // Unsubscribing comes first, so nothing reported while the scene is released reaches the
    // journal. Haptics are reset while the journal still exists, since the recorder holds a
    // reference to it.
    void TearDown() override {
        Platform::Analytics::OnEvent().Unsubscribe(_analyticsToken);
        GameSceneTest::TearDown();
        Platform::Haptics::Reset();
        std::filesystem::remove(_analyticsFile);
    }

    Platform::AudioSystem _audio;
    std::vector<std::string> _journal;
    bool loseSoundBeforeFail = false;
    std::filesystem::path _analyticsFile;
    Platform::EventToken _analyticsToken;
};

} // namespace

TEST_F(OutcomeCuesTest, StartIsReportedOnceAfterTheLevelStartedAndALossSoundsBuzzesThenReportsAFailure) {
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    level->OnLevelStarted.Subscribe([this] { _journal.push_back("level started"); });
    level->StartLevel();
    level->ResumeGameplay();
    Frames(5);
    level->Player()->Health()->TakeDamage(1000);
    ASSERT_EQ(level->CurrentLevelState(), ELevelState::Lose);
    // Comparing the whole list checks order and count together: a second start report would make
    // five entries and fail.
    EXPECT_EQ(_journal, (std::vector<std::string>{"level started", "analytics Start", "haptic Warning",
                                                  "analytics Fail"}));
    EXPECT_TRUE(loseSoundBeforeFail);
    EXPECT_EQ(_log.Count(LogLevel::Error), 0) << "every part of the level is in the scene";
}
