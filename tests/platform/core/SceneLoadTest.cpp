/*
 * Checks how the host swaps scenes. A scene source written in code turns a name into a prepared
 * scene, and the host later asks that to create its objects in the target scene. Outside a frame
 * LoadScene swaps before it returns; inside one, the swap waits for the end of the frame, and
 * LoadSceneAsync leaves the work to the host's frames. The outcome is read from thrown errors,
 * from the operation object and from the journal that the probes write their hooks to.
 */
#include "HookJournal.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using namespace Platform;
using CoreTest::HostFixture;
using CoreTest::Probe;

namespace {

// Builds scenes in code: each scene is a list of probe names created at the top level.
class CodeSceneSource : public SceneSource {
public:
    std::map<std::string, std::vector<std::string>> scenes;
    // Scenes whose objects fail half-way, with the reason.
    std::map<std::string, std::string> broken;
    int prepared = 0;

    // An unknown name throws here, before any object is created, which is why the current scene
    // can stay as it was.
    std::unique_ptr<PreparedScene> Prepare(const std::string& name) override {
        auto it = scenes.find(name);
        if (it == scenes.end()) {
            throw std::runtime_error("Scene '" + name + "' does not exist.");
        }
        ++prepared;
        auto failure = broken.find(name);
        return std::make_unique<Built>(it->second, failure == broken.end() ? "" : failure->second);
    }

private:
    class Built : public PreparedScene {
    public:
        Built(std::vector<std::string> names, std::string failure)
            : _names(std::move(names)), _failure(std::move(failure)) {}
        void Instantiate(Scene& target) override {
            for (auto& n : _names) {
                SceneObject::CreateWithTransform(n, nullptr, std::make_unique<Transform>(), &target)
                    ->AddComponent<Probe>();
                // The throw comes after the first object is complete, probe included. For Broken
                // this leaves Half behind and Never unmade, so a test can tell a load that failed
                // half-way from one that never began.
                if (!_failure.empty()) {
                    throw std::runtime_error(_failure);
                }
            }
        }

    private:
        std::vector<std::string> _names;
        std::string _failure;
    };
};

class SceneLoadTest : public ::testing::Test, public HostFixture {
protected:
    SceneLoadTest() {
        source.scenes["Menu"] = {"Button"};
        source.scenes["Game"] = {"Hero", "Enemy"};
        source.scenes["Broken"] = {"Half", "Never"};
        source.broken["Broken"] = "bad object";
        host.SetSceneSource(&source);
    }
    std::vector<std::string> RootNames() {
        std::vector<std::string> out;
        for (SceneObject* o : host.RootObjects()) {
            out.push_back(o->Name());
        }
        return out;
    }
    CodeSceneSource source;
};

TEST_F(SceneLoadTest, SynchronousLoadReplacesTheSceneButKeepsSurvivors) {
    host.LoadScene("Menu");
    EXPECT_EQ(host.ActiveSceneName(), "Menu");
    Probe* service = Make("Service");
    Probe* serviceChild = Make("ServiceChild", service->GetTransform());
    SceneObject::DontDestroyOnLoad(serviceChild->GetSceneObject()); // moves its whole tree
    Ref<Probe> keep(serviceChild);
    journal.Take();

    host.LoadScene("Game");
    EXPECT_EQ(host.ActiveSceneName(), "Game");
    // The old scene's hooks must all come before the first Awake of the new one, and Service and
    // its child must not appear at all, since they moved to the persistent scene.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Button.OnDisable", "Button.OnDestroy", "Hero.Awake",
                                                        "Hero.OnEnable", "Enemy.Awake", "Enemy.OnEnable"}));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Hero", "Enemy", "Service"}));
    EXPECT_TRUE(keep);
    EXPECT_EQ(service->GetSceneObject()->GetScene(), &host.PersistentScene());
    EXPECT_EQ(serviceChild->GetSceneObject()->GetScene(), &host.PersistentScene());
}

TEST_F(SceneLoadTest, LoadRequestedDuringAFrameSwapsAtItsEnd) {
    Probe* old = Make("Old");
    old->onUpdate = [this](Probe& self) {
        self.onUpdate = nullptr;
        host.LoadScene("Game");
        CoreTest::Journal::Current()->Add(self.GetSceneObject() ? "still here" : "gone");
    };
    journal.Take();
    Frame();
    // Requesting the load does not cut the frame short: LateUpdate still runs, and only then is
    // the old scene taken down and the new one built. The new objects wake in this frame but get
    // Start and Update in the next.
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"Old.Start", "Old.Update", "still here", "Old.LateUpdate",
                                        "Old.OnDisable", "Old.OnDestroy", "Hero.Awake", "Hero.OnEnable",
                                        "Enemy.Awake", "Enemy.OnEnable", "|"}));
    Frame();
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"Hero.Start", "Enemy.Start", "Hero.Update", "Enemy.Update",
                                        "Hero.LateUpdate", "Enemy.LateUpdate", "|"}));
}

TEST_F(SceneLoadTest, UnknownSceneThrowsAndLeavesTheCurrentSceneAlone) {
    host.LoadScene("Menu");
    try {
        host.LoadScene("Nowhere");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Scene 'Nowhere' does not exist.");
    }
    // An unknown name is reported at the request for asynchronous loads too, not later through the
    // operation.
    EXPECT_THROW(host.LoadSceneAsync("Nowhere"), std::runtime_error);
    EXPECT_EQ(host.ActiveSceneName(), "Menu");
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Button"});

    host.SetSceneSource(nullptr);
    EXPECT_THROW(host.LoadScene("Menu"), std::runtime_error);
    EXPECT_THROW(host.LoadSceneAsync("Menu"), std::runtime_error);
}

TEST_F(SceneLoadTest, SynchronousLoadWhoseObjectsFailThrowsWithTheReason) {
    host.LoadScene("Menu");
    try {
        // Here the swap runs inside LoadScene, so the failure can be thrown to the caller, with
        // the source's reason wrapped in a message that names the scene.
        host.LoadScene("Broken");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Scene 'Broken' failed while its objects were created: bad object");
    }
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Half"}) << "the swap happened; the rest was never made";
}

struct FailedLoad {
    const char* label;
    bool async;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test next to the one SceneLoadTest already derives from.
class SceneLoadFailure : public SceneLoadTest, public ::testing::WithParamInterface<FailedLoad> {};

// A scene whose objects fail while they are created, asked for inside a frame: the
// failure comes after the request returned, so the operation must end failed, with
// the reason, and say so once.
TEST_P(SceneLoadFailure, OperationEndsFailedWithTheReason) {
    const char* reason = "Scene 'Broken' failed while its objects were created: bad object";
    host.LoadScene("Menu");
    std::shared_ptr<SceneLoadOperation> op;
    std::vector<std::string> completions;
    Make("Caller")->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        op = GetParam().async ? host.LoadSceneAsync("Broken") : host.LoadScene("Broken");
        op->OnCompleted.Subscribe([&](const SceneLoadOperation& done) {
            completions.push_back(done.Failed() ? done.Error() : "done");
        });
    };
    Frame();
    // The second frame gives a repeated completion the chance to show up in the list.
    Frame();

    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(op->Error(), reason);
    EXPECT_EQ(completions, std::vector<std::string>{reason});
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Half"});
}

INSTANTIATE_TEST_SUITE_P(Requests, SceneLoadFailure,
                         ::testing::Values(FailedLoad{"Asynchronous", true},
                                           FailedLoad{"Synchronous", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST_F(SceneLoadTest, SynchronousLoadInAFrameEndsWithTheSwapAndALaterOneReplacesIt) {
    std::shared_ptr<SceneLoadOperation> first;
    std::shared_ptr<SceneLoadOperation> second;
    std::vector<std::string> completions;
    // The active scene's name is read when the completion fires, so the text proves that the swap
    // had already happened by then.
    auto record = [&](const SceneLoadOperation& done) {
        completions.push_back(done.SceneName() + ": " +
                              (done.Failed() ? done.Error() : "live in " + host.ActiveSceneName()));
    };
    Probe* caller = Make("Caller");
    caller->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        first = host.LoadScene("Menu");
        // The first operation is subscribed before the second load is requested, because that
        // request is what replaces it and makes it end as failed.
        first->OnCompleted.Subscribe(record);
        EXPECT_FALSE(first->IsDone()) << "nothing is swapped while the frame runs";
        second = host.LoadScene("Game");
        second->OnCompleted.Subscribe(record);
    };
    Frame();

    EXPECT_EQ(completions,
              (std::vector<std::string>{
                  "Menu: Scene 'Menu' was not loaded: a later load of 'Game' in the same frame replaced it.",
                  "Game: live in Game"}));
    EXPECT_TRUE(second->IsDone());
    EXPECT_FALSE(second->Failed());
    EXPECT_EQ(second->Progress(), 1.0f);
}

// Polls an asynchronous load once per frame from an object that survives the load,
// the way the scene manager does.
Routine Poll(std::shared_ptr<SceneLoadOperation> op, std::vector<float>* progress,
             std::vector<std::string>* names) {
    // op is held by value, so the coroutine frame shares ownership and the operation stays alive
    // across the waits. The progress is read once more after the loop to record the final value.
    while (!op->IsDone()) {
        progress->push_back(op->Progress());
        co_await Wait::Frame();
    }
    progress->push_back(op->Progress());
    names->push_back(SceneHost::Get().ActiveSceneName());
}

class Runner : public Behaviour {};

TEST_F(SceneLoadTest, AsynchronousLoadWaitsForActivationPermissionAndReportsProgress) {
    host.LoadScene("Menu");
    auto* runner = SceneObject::Create("Manager")->AddComponent<Runner>();
    // Without this the runner would go down with Menu, and its routine would be freed before it
    // could see the load finish.
    SceneObject::DontDestroyOnLoad(runner->GetSceneObject());

    auto op = host.LoadSceneAsync("Game");
    // Set before the first frame runs, since with permission one frame is enough to finish the
    // load.
    op->SetAllowSceneActivation(false);
    std::vector<float> progress;
    std::vector<std::string> names;
    runner->StartRoutine(Poll(op, &progress, &names));
    for (int i = 0; i < 5; ++i) {
        host.Frame(1.0 / 60);
    }
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(host.ActiveSceneName(), "Menu") << "held back by the permission";
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    op->SetAllowSceneActivation(true);
    host.Frame(1.0 / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(host.ActiveSceneName(), "Game");
    // One more frame lets the polling routine resume and see the finished load, in case its last
    // step came before the swap.
    host.Frame(1.0 / 60);
    EXPECT_EQ(names, std::vector<std::string>{"Game"}) << "the polling routine outlived the old scene";
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(SceneLoadTest, AsynchronousLoadWithPermissionIsDoneAfterOneFrameAndRaisesTheSceneEvents) {
    std::vector<std::string> events;
    host.OnSceneUnloading.Subscribe([&](Scene& s) { events.push_back("unloading " + s.Name()); });
    host.OnSceneLoaded.Subscribe([&](Scene& s) { events.push_back("loaded " + s.Name()); });
    host.LoadScene("Menu");
    auto op = host.LoadSceneAsync("Game");
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->SceneName(), "Game");
    host.Frame(1.0 / 60);
    EXPECT_TRUE(op->IsDone());
    // Each of the two swaps raises unloading for the old scene first and then loaded for the new
    // one.
    EXPECT_EQ(events,
              (std::vector<std::string>{"unloading ", "loaded Menu", "unloading Menu", "loaded Game"}));
}

TEST_F(SceneLoadTest, QueuedAsynchronousLoadsRunOneAfterTheOther) {
    auto first = host.LoadSceneAsync("Menu");
    auto second = host.LoadSceneAsync("Game");
    // Asynchronous loads do not replace each other as two synchronous loads in one frame do: each
    // frame here completes one, in the order of the requests.
    host.Frame(1.0 / 60);
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    EXPECT_EQ(host.ActiveSceneName(), "Menu");
    host.Frame(1.0 / 60);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(host.ActiveSceneName(), "Game");
}

} // namespace
