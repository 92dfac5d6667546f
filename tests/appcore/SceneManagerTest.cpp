/*
 * Drives SceneManager through asynchronous, synchronous and manually activated scene changes,
 * requests made from inside a frame, and loads that fail. One transition at a time holds the
 * manager's slot; a request made meanwhile still returns a transition object, already in Error,
 * and leaves the first one alone. The tests step the host with Frames, because an asynchronous
 * request needs frames both to bring in the scene and to announce its end. The fixture records the
 * transitions that were announced as started, and the scene that was active at that moment.
 */
#include "AppCoreFixture.h"

#include "appcore/SceneManager.h"
#include "platform/core/Behaviour.h"

#include <functional>
#include <stdexcept>
#include <utility>

using namespace AppCore;
using namespace AppCoreTests;
using Platform::LogLevel;

namespace {
constexpr const char* Refused = "Failed to start scene transition. Another transition is in progress.";

class SceneManagerTest : public AppCoreFixture {
protected:
    SceneManagerTest() {
        // Loaded through the host before the manager is asked for, so Boot never shows up in the
        // started list, but it does count in sceneSource.prepared.
        host.LoadScene("Boot");
        manager = SceneManager::Instance();
        manager->OnSceneTransitionStarted().Subscribe([this](std::shared_ptr<ISceneTransition> t) {
            started.push_back(t);
            // Stored from inside the handler, because this is the moment that shows whether the
            // announcement comes before the scene switch.
            sceneWhenStarted.push_back(host.ActiveSceneName());
        });
    }
    ISceneManager* manager = nullptr;
    std::vector<std::shared_ptr<ISceneTransition>> started;
    std::vector<std::string> sceneWhenStarted;
};
} // namespace

TEST_F(SceneManagerTest, SecondRequestWhileLoadingIsRefusedAndTheFirstGoesOn) {
    auto first = manager->ChangeScene("Game", true, false);
    auto second = manager->ChangeScene("Menu", true, false);

    EXPECT_EQ(first->State(), LoadSceneState::OnGoing);
    EXPECT_EQ(second->State(), LoadSceneState::Error);
    // A refused transition counts as complete, so code that waits for completion doesn't hang on
    // it.
    EXPECT_TRUE(second->IsComplete());
    EXPECT_TRUE(log.Contains(LogLevel::Error, Refused));
    // Only the accepted request raises the started event.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], first);
    EXPECT_EQ(manager->OnGoingSceneTransition(), first);

    // The first frame makes Game the current scene; the second moves the state to Activated and
    // empties the slot. The scene name alone therefore doesn't tell that the transition is over.
    Frames(1);
    EXPECT_EQ(manager->CurrentScene(), "Game");
    EXPECT_EQ(first->State(), LoadSceneState::OnGoing); // announced on the frame after the request
    Frames(1);
    EXPECT_EQ(first->State(), LoadSceneState::Activated);
    EXPECT_EQ(first->LoadPercent(), 1.0f);
    EXPECT_EQ(manager->OnGoingSceneTransition(), nullptr);
    EXPECT_EQ(sceneSource.prepared, 2); // Boot and Game; the refused request never reached the host
}

TEST_F(SceneManagerTest, SynchronousRequestIsActivatedAtOnceAndFreesTheSlot) {
    auto transition = manager->ChangeScene("Game", false, false);

    ASSERT_EQ(started.size(), 1u);
    // The start is announced while the old scene is still active.
    EXPECT_EQ(sceneWhenStarted[0], "Boot");
    EXPECT_EQ(transition->State(), LoadSceneState::Activated);
    // The synchronous path never reports progress, so the percentage stays at 0 even after
    // activation. Use the state, not the percentage, to see whether a transition has finished.
    EXPECT_EQ(transition->LoadPercent(), 0.0f);
    EXPECT_EQ(manager->OnGoingSceneTransition(), nullptr);
    EXPECT_EQ(manager->CurrentScene(), "Game");

    // Accepted without a frame in between, which shows that the slot was free again when the first
    // call returned.
    auto next = manager->ChangeScene("Menu", false, false);
    EXPECT_EQ(next->State(), LoadSceneState::Activated);
    EXPECT_EQ(manager->CurrentScene(), "Menu");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SceneManagerTest, ManualActivationHoldsTheLoadedSceneUntilAllowed) {
    auto transition = manager->ChangeScene("Game", true, true);
    EXPECT_TRUE(transition->IsManuallyActivated());
    EXPECT_FALSE(transition->IsActivationAllowed());

    // Ten frames are far more than the two an automatic activation takes, so it is the missing
    // permission that holds the scene back.
    Frames(10);
    EXPECT_EQ(manager->CurrentScene(), "Boot");
    EXPECT_EQ(transition->State(), LoadSceneState::OnGoing);
    // Progress waits at 0.9 until activation is allowed; the rest comes with the activation
    // itself.
    EXPECT_FLOAT_EQ(transition->LoadPercent(), 0.9f);
    // A loaded scene that is waiting still occupies the slot, so other requests are refused until
    // it is let through.
    EXPECT_EQ(manager->ChangeScene("Menu", true, false)->State(), LoadSceneState::Error);

    transition->AllowActivation();
    EXPECT_TRUE(transition->IsActivationAllowed());
    Frames(2);
    EXPECT_EQ(manager->CurrentScene(), "Game");
    EXPECT_EQ(transition->State(), LoadSceneState::Activated);
    EXPECT_EQ(transition->LoadPercent(), 1.0f);
    EXPECT_EQ(manager->ChangeScene("Menu", true, false)->State(), LoadSceneState::OnGoing);
}

TEST_F(SceneManagerTest, AllowActivationWithoutManualActivationChangesNothing) {
    auto transition = manager->ChangeScene("Game", true, false);
    // The flag is set, but the transition isn't hurried: it is still OnGoing and takes the usual
    // two frames.
    transition->AllowActivation();
    EXPECT_TRUE(transition->IsActivationAllowed());
    EXPECT_EQ(transition->State(), LoadSceneState::OnGoing);
    Frames(2);
    EXPECT_EQ(transition->State(), LoadSceneState::Activated);
}

TEST_F(SceneManagerTest, FinishingTransitionStillHoldsTheSlotWhileItsStateIsAnnounced) {
    std::vector<LoadSceneState> seen;
    std::shared_ptr<ISceneTransition> nested;
    // Has to be subscribed before the request below, because the started event is raised inside
    // ChangeScene.
    manager->OnSceneTransitionStarted().Subscribe([&](std::shared_ptr<ISceneTransition> t) {
        t->OnStateChanged().Subscribe([&](LoadSceneState s) {
            seen.push_back(s);
            // The handler asks for Menu while Game's Activated state is being announced. The slot
            // isn't free yet, so that request is refused; it never raises the started event, which
            // is why seen holds a single entry.
            if (!nested) {
                nested = manager->ChangeScene("Menu", true, false);
            }
        });
    });

    manager->ChangeScene("Game", true, false);
    Frames(2);

    EXPECT_EQ(seen, std::vector<LoadSceneState>{LoadSceneState::Activated});
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->State(), LoadSceneState::Error);
    EXPECT_EQ(manager->OnGoingSceneTransition(), nullptr);
}

namespace {
// Runs an action once, from inside the next frame's updates.
class FrameAction final : public Platform::Behaviour {
public:
    std::function<void()> action;

protected:
    void Update() override {
        // The action is moved into a local before it runs. The member is then empty, so later
        // updates do nothing, and the running function stays alive even if the scene change
        // destroys this component.
        if (auto run = std::exchange(action, nullptr)) {
            run();
        }
    }
};

std::string Describe(LoadSceneState state) {
    switch (state) {
    case LoadSceneState::OnGoing:
        return "OnGoing";
    case LoadSceneState::Error:
        return "Error";
    case LoadSceneState::Activated:
        return "Activated";
    }
    return "?";
}
} // namespace

TEST_F(SceneManagerTest, SynchronousRequestInsideAFrameIsActivatedOnlyOnceTheSceneIsLive) {
    std::vector<std::string> journal;
    std::shared_ptr<ISceneTransition> first;
    std::shared_ptr<ISceneTransition> second;
    Platform::SceneObject::Create("Caller")->AddComponent<FrameAction>()->action = [&] {
        first = manager->ChangeScene("Game", false, false);
        // There is still something to hear after the request, because inside a frame a synchronous
        // change is left OnGoing when ChangeScene returns.
        first->OnStateChanged().Subscribe([&](LoadSceneState s) {
            journal.push_back("first " + Describe(s) + " in " + manager->CurrentScene());
        });
        second = manager->ChangeScene("Menu", false, false);
        journal.push_back("asked in " + manager->CurrentScene() + ": first " + Describe(first->State()) +
                          ", second " + Describe(second->State()));
    };
    // One frame covers both the request and its activation. The journal shows the order: inside
    // the action the scene is still Boot and the second request is refused, then Game is live by
    // the time the first one reports Activated.
    Frames(1);

    EXPECT_EQ(journal, (std::vector<std::string>{"asked in Boot: first OnGoing, second Error",
                                                 "first Activated in Game"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, Refused));
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(manager->CurrentScene(), "Game");
    EXPECT_EQ(first->LoadPercent(), 0.0f);
    EXPECT_EQ(manager->OnGoingSceneTransition(), nullptr);
    EXPECT_EQ(sceneSource.prepared, 2); // Boot and Game; the refused request never reached the host
}

// The expected outcome for one way of asking for a scene that can't be loaded. An unknown name
// leaves Boot current, while a scene that breaks during creation has already become the current
// one.
struct FailureCase {
    const char* label;
    bool async;
    bool inFrame;
    const char* scene;
    const char* error;
    const char* sceneAfter;
    bool failsAfterTheRequest; // the caller can still hear the failure announced
};

class SceneManagerFailure : public SceneManagerTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    SceneManagerFailure() {
        // Creates one object before it throws, so the failure hits a scene that is partly built.
        sceneSource.scenes["Broken"] = [] {
            Platform::SceneObject::Create("HalfBuilt");
            throw std::runtime_error("an object names a component type that does not exist");
        };
    }
};

TEST_P(SceneManagerFailure, FailedLoadEndsInErrorAndTheManagerAcceptsTheNextRequest) {
    const FailureCase& c = GetParam();
    std::vector<LoadSceneState> states;
    std::shared_ptr<ISceneTransition> transition;
    auto request = [&] {
        transition = manager->ChangeScene(c.scene, c.async, false);
        // Subscribed after ChangeScene has returned, so an Error reached inside the call isn't
        // recorded here.
        transition->OnStateChanged().Subscribe([&](LoadSceneState s) { states.push_back(s); });
    };
    if (c.inFrame) {
        // The action runs in the first of the frames below; until then the transition pointer is
        // empty.
        Platform::SceneObject::Create("Caller")->AddComponent<FrameAction>()->action = request;
    } else {
        request();
    }
    Frames(3);

    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->State(), LoadSceneState::Error);
    // Exactly one error is allowed, so a failure may not be logged a second time on its way
    // through the manager.
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{c.error});
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(manager->CurrentScene(), c.sceneAfter);
    EXPECT_EQ(manager->OnGoingSceneTransition(), nullptr);
    if (c.failsAfterTheRequest) {
        EXPECT_EQ(states, std::vector<LoadSceneState>{LoadSceneState::Error}) << "the failure is announced";
    }

    // A failed load has to free the slot. This request comes from outside a frame in each case,
    // and two frames are enough for the asynchronous ones.
    auto next = manager->ChangeScene("Game", c.async, false);
    Frames(2);
    EXPECT_EQ(next->State(), LoadSceneState::Activated);
}

constexpr const char* Missing = "Scene 'Nowhere' does not exist.";
// The part after the colon is the text of the exception thrown by the Broken builder, so the two
// have to be changed together.
constexpr const char* Broken = "Scene 'Broken' failed while its objects were created: an object names a "
                               "component type that does not exist";

INSTANTIATE_TEST_SUITE_P(
    Paths, SceneManagerFailure,
    ::testing::Values(
        FailureCase{"SynchronousUnknown", false, false, "Nowhere", Missing, "Boot", false},
        FailureCase{"SynchronousInFrameUnknown", false, true, "Nowhere", Missing, "Boot", false},
        FailureCase{"AsynchronousUnknown", true, false, "Nowhere", Missing, "Boot", false},
        FailureCase{"SynchronousBadContent", false, false, "Broken", Broken, "Broken", false},
        FailureCase{"SynchronousInFrameBadContent", false, true, "Broken", Broken, "Broken", true},
        FailureCase{"AsynchronousBadContent", true, false, "Broken", Broken, "Broken", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST_F(SceneManagerTest, InactiveManagerFailsAnAsynchronousRequestInsteadOfBlocking) {
    // The interface pointer is cast to the concrete class to reach the scene object that carries
    // the manager.
    auto* component = dynamic_cast<SceneManager*>(manager);
    ASSERT_NE(component, nullptr);
    component->GetSceneObject()->SetActive(false);

    auto transition = manager->ChangeScene("Game", true, false);

    // Checked without running a frame: the request has to fail at once, because a transition left
    // OnGoing would keep the slot taken.
    EXPECT_EQ(transition->State(), LoadSceneState::Error);
    EXPECT_EQ(manager->OnGoingSceneTransition(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SceneManagerTest, LoadPercentFollowsTheHostAndIsAnnounced) {
    auto transition =
        std::dynamic_pointer_cast<SceneManager::SceneTransition>(manager->ChangeScene("Game", true, true));
    ASSERT_NE(transition, nullptr);
    std::vector<float> percents;
    transition->OnLoadingPercentChanged().Subscribe([&](float p) { percents.push_back(p); });
    Frames(3);
    transition->AllowActivation();
    Frames(2);
    // Only changes are announced: three frames of waiting give a single 0.9, and activation adds
    // 1.0.
    EXPECT_EQ(percents, (std::vector<float>{0.9f, 1.0f}));
}
