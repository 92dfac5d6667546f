/*
 * Runs the menu scene through its state machine, its start button and its failure reports. Each
 * test loads the scene into a new host, and nothing in the state machine advances until a frame is
 * stepped, so a test can attach its listeners first. State announcements and log lines go into one
 * journal, which shows how they interleave.
 */
#include "GameRegistration.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuEntryPoint.h"
#include "game/flow/MenuInterface.h"
#include "game/flow/MenuState.h"
#include "platform/app/Program.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "tests/game/ShippedContent.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Game;
using Platform::LogLevel;

namespace {

// The shipped menu scene, loaded from the assets with every type the program registers.
class MenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ShippedContent::RegisterTypes(); }
    void SetUp() override {
        ShippedContent::UseAssets();
        _host.SetSceneSource(&_source);
        _host.LoadScene("Menu");
    }
    void TearDown() override { ShippedContent::Release(_host); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            _host.Frame(1.0 / 60);
        }
    }
    // Every announcement and log line of the menu's state machine, in order.
    void Watch(MenuState& state) {
        // Both subscriptions write to the fixture's journal, so Watch has to be called before the
        // frame whose changes are of interest.
        state.OnBeforeStateChangedEvent.Subscribe(
            [this](MenuStateType s) { journal.push_back(std::string("before ") + MenuStateTypeName(s)); });
        state.OnAfterStateChangedEvent.Subscribe(
            [this](MenuStateType s) { journal.push_back(std::string("after ") + MenuStateTypeName(s)); });
        // Keeps only information lines containing "STATE", so unrelated log output cannot disturb
        // the expected order.
        _sink = Platform::Log::AddSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Information && message.find("STATE") != std::string_view::npos) {
                journal.push_back("log " + std::string(message));
            }
        });
    }

    Platform::LogCapture _log;
    Platform::SceneHost _host;
    Platform::PhysicsWorld _world;
    Platform::JsonSceneSource _source;
    std::vector<std::string> journal;
    // Stays at -1 in tests that never call Watch, which tells the destructor that there is nothing
    // to remove.
    int _sink = -1;

public:
    // The sink captures this fixture and writes to its journal, so it is removed before the
    // members are destroyed.
    ~MenuTest() override {
        if (_sink >= 0) {
            Platform::Log::RemoveSink(_sink);
        }
    }
};

TEST_F(MenuTest, TheFirstFramePassesThroughSetupIntoTheMenu) {
    MenuEntryPoint* menu = MenuEntryPoint::Instance();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->MenuState(), nullptr) << "created with the entry point";
    ASSERT_NE(menu->MenuInterface(), nullptr);
    // The state already reads Menu before the first frame, so this value alone does not show that
    // the menu was entered; the journal does.
    EXPECT_EQ(menu->MenuState()->CurrentState(), MenuStateType::Menu);
    Watch(*menu->MenuState());
    Frames(3);
    // The entries are nested: Setup moves on to Menu while its own change is still under way, so
    // "after Menu" comes before "after Setup". Three frames run, yet each entry appears once, so
    // the passage is not repeated.
    EXPECT_EQ(journal, (std::vector<std::string>{"before Setup", "log SETUP MENU STATE", "before Menu",
                                                 "log MENU START STATE", "after Menu", "after Setup"}));
    EXPECT_EQ(menu->MenuState()->CurrentState(), MenuStateType::Menu);
    EXPECT_EQ(_log.Count(LogLevel::Error), 0);
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0);
}

TEST_F(MenuTest, ASecondEntryPointRemovesItselfWithoutAStateMachine) {
    MenuEntryPoint* first = MenuEntryPoint::Instance();
    Platform::SceneObject* object = Platform::SceneObject::Create("Second Menu");
    auto* second = object->AddComponent<MenuEntryPoint>();
    // The duplicate is turned away as soon as it is added, before it creates anything.
    EXPECT_EQ(second->MenuState(), nullptr);
    Platform::Ref<Platform::SceneObject> secondObject = object;
    Frames(1);
    EXPECT_FALSE(secondObject) << "its object is gone at the end of the frame";
    EXPECT_EQ(MenuEntryPoint::Instance(), first);
}

TEST_F(MenuTest, TheStartControlLoadsTheGameAndASecondPressDuringTheLoadIsTurnedDown) {
    // One frame lets the state machine enter the menu before the button is used.
    Frames(1);
    Platform::Button* start = MenuEntryPoint::Instance()->MenuInterface()->StartButton();
    ASSERT_NE(start, nullptr);
    // No frame runs between the two clicks, so the second arrives while the first one's transition
    // is still in progress. It is answered with a single error and does not disturb the load.
    start->Click();
    start->Click();
    EXPECT_EQ(
        _log.Messages(LogLevel::Error),
        std::vector<std::string>{"Failed to start scene transition. Another transition is in progress."});
    // Waits at most 60 frames, one second, and stops once the game scene is active.
    for (int i = 0; i < 60 && _host.ActiveSceneName() != "Game"; ++i) {
        Frames(1);
    }
    EXPECT_EQ(_host.ActiveSceneName(), "Game");
    EXPECT_NE(LevelManager::Instance(), nullptr);
    EXPECT_EQ(MenuEntryPoint::Instance(), nullptr) << "the menu ended with its scene";
}

TEST_F(MenuTest, AnInterfaceWithoutItsStartControlSaysSo) {
    Platform::SceneObject* object = Platform::SceneObject::Create("Broken Interface");
    // Adding the component is enough to raise the error; no frame is needed. The message names the
    // object, so the broken interface can be found in the scene.
    object->AddComponent<MenuInterface>();
    EXPECT_TRUE(
        _log.Contains(LogLevel::Error,
                      "MenuInterface on 'Broken Interface': _startButton is not set; the menu cannot start "
                      "the game."));
}

} // namespace
