/*
 * Checks two ends of a host's life with plain journals and counters: the order of events in its
 * destructor, and the removal of a phase hook while that phase is running.
 */
#include "platform/core/Ref.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {
class Recorder : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void OnDestroy() override { journal->push_back("destroyed"); }
};
} // namespace

TEST(HostShutdown, SystemsHearOfItOnceAfterTheObjectsAreGone) {
    std::vector<std::string> journal;
    // Outlives the host, as the journal does, because the shutdown callback reads both from inside
    // the host's destructor.
    Ref<SceneObject> object;
    {
        SceneHost host;
        object = SceneObject::Create("A");
        object->AddComponent<Recorder>()->journal = &journal;
        host.OnShutdown.Subscribe([&] { journal.push_back(object ? "shutdown with objects" : "shutdown"); });
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"destroyed", "shutdown"}));
}

TEST(HostShutdown, AHookRemovedWhileItsPhaseRunsIsNotCalledAgain) {
    SceneHost host;
    int first = 0, second = 0;
    // Captured by reference, since the second id is known only after the first hook has been
    // added.
    int secondId = 0;
    host.AddPhaseHook(FramePhase::Physics, [&] {
        ++first;
        host.RemovePhaseHook(secondId);
    });
    secondId = host.AddPhaseHook(FramePhase::Physics, [&] { ++second; });
    host.Frame(1.0 / 60);
    host.Frame(1.0 / 60);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
}
