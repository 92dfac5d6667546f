/*
 * Checks that a message logged through a component starts with the component's type and its
 * object's name, at all three levels. Each case builds one component, writes the messages either
 * directly or from its OnDestroy hook, and compares the captured entries with the expected prefix.
 */
#include "HookJournal.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

using namespace Platform;
using CoreTest::HostFixture;
using CoreTest::Probe;

namespace {

// A class template whose argument is qualified: only the template's own namespace goes.
template <class T> class Tagged : public Component {};

enum class Kind { Probe, Transform, Tagged };

struct NamingCase {
    const char* name;
    Kind kind;
    const char* objectName;
    bool destroyFirst; // the message is written from OnDestroy of a destroyed object
    // What each message must start with, up to the colon.
    const char* context;
};

class ComponentLogTest : public ::testing::TestWithParam<NamingCase>, public HostFixture {
protected:
    // Writes one message at each level through `c` and returns what the log saw.
    static std::vector<LogEntry> WriteAll(const Component& c) {
        // Captures only while this call runs; the entries are returned by value and so outlive it.
        LogCapture log;
        c.LogInfo("told");
        c.LogWarning("warned");
        c.LogError("failed");
        return log.Entries();
    }
};

TEST_P(ComponentLogTest, NamesTheComponentAndItsObjectTheSameWayAtEveryLevel) {
    const NamingCase& c = GetParam();
    SceneObject* o = SceneObject::Create(c.objectName);
    Component* component = nullptr;
    switch (c.kind) {
    case Kind::Probe:
        component = o->AddComponent<Probe>();
        break;
    // An object is created with its transform, so there is nothing to add here.
    case Kind::Transform:
        component = o->GetTransform();
        break;
    case Kind::Tagged:
        component = o->AddComponent<Tagged<Probe>>();
        break;
    }
    std::vector<LogEntry> seen;
    if (c.destroyFirst) {
        // The cast is valid only for Kind::Probe, so a case that sets destroyFirst must use that
        // kind. The hook fills seen by reference, which means the frame has to run before this
        // function returns.
        static_cast<Probe*>(component)->onDestroy = [&](Probe& p) { seen = WriteAll(p); };
        SceneObject::Destroy(o);
        // Destroy is deferred; the hook runs during this frame, and component must not be used
        // afterwards.
        Frame();
        ASSERT_FALSE(seen.empty()) << "OnDestroy did not run";
    } else {
        seen = WriteAll(*component);
    }
    const std::string context = c.context;
    // Stops the test here on a wrong count, as the lines below index the entries.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].level, LogLevel::Information);
    EXPECT_EQ(seen[0].message, context + ": told");
    EXPECT_EQ(seen[1].level, LogLevel::Warning);
    EXPECT_EQ(seen[1].message, context + ": warned");
    EXPECT_EQ(seen[2].level, LogLevel::Error);
    EXPECT_EQ(seen[2].message, context + ": failed");
}

// The first string becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique. The Tagged case drops the namespace before Tagged but keeps the
// one inside its argument.
INSTANTIATE_TEST_SUITE_P(
    Components, ComponentLogTest,
    ::testing::Values(NamingCase{"BehaviourInANamespace", Kind::Probe, "Hero", false, "Probe on 'Hero'"},
                      NamingCase{"EngineComponent", Kind::Transform, "Root", false, "Transform on 'Root'"},
                      NamingCase{"TemplateKeepsItsArguments", Kind::Tagged, "Pool", false,
                                 "Tagged<CoreTest::Probe> on 'Pool'"},
                      NamingCase{"EmptyObjectName", Kind::Probe, "", false, "Probe on ''"},
                      NamingCase{"ObjectBeingDestroyed", Kind::Probe, "Gone", true, "Probe on 'Gone'"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
