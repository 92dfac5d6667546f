/*
 * Checks that a SceneSingleton gives its place to one live instance at a time. Each scenario is a
 * script run against a fresh fixture: Solo tries to claim the place in Awake and writes the
 * outcome, Report writes the holder and the remaining root objects, and the whole journal is
 * compared with the expected lines. Entries are compared in order, so a script's calls and its
 * expected list must change together. A "|" entry marks where Frame ran.
 */
#include "HookJournal.h"

#include "platform/core/SceneSingleton.h"

#include <gtest/gtest.h>

using namespace Platform;
using CoreTest::HostFixture;

namespace {

// Claims the place in Awake, as the game's singletons do, and writes what it got.
class Solo : public Behaviour {
public:
    static Solo* Instance() { return _instance.Get(); }
    bool ClaimAgain() { return _instance.Claim(this); }

protected:
    void Awake() override {
        // Claim reports whether this instance now has the place. False means another instance has
        // it, and the scenarios expect the refused one's object to be gone after the next frame.
        bool held = _instance.Claim(this);
        CoreTest::Journal::Current()->Add(Name() + (held ? " holds" : " yields"));
    }

private:
    // Static, so it outlives each scenario's scene. Every script expects its first Solo to hold
    // the place, which requires that a holder left by an earlier scenario no longer counts.
    static inline SceneSingleton<Solo> _instance;
};

struct SoloFixture : HostFixture {
    Solo* Make(const std::string& name) { return SceneObject::Create(name)->AddComponent<Solo>(); }

    // Who holds the place, then every scene object still there.
    void Report() {
        Solo* holder = Solo::Instance();
        journal.Add("holder " + (holder != nullptr ? holder->Name() : std::string("none")));
        for (SceneObject* o : host.RootObjects()) {
            journal.Add("object " + o->Name());
        }
    }
};

struct Scenario {
    const char* name;
    std::function<void(SoloFixture&)> run;
    std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& os, const Scenario& s) {
    return os << s.name;
}

const Scenario kScenarios[] = {
    {"TheFirstHoldsThePlace",
     [](SoloFixture& f) {
         f.Make("A");
         f.Frame();
         f.Report();
     },
     {"A holds", "|", "holder A", "object A"}},

    {"ASecondDestroysItsOwnObjectAtTheEndOfTheFrame",
     [](SoloFixture& f) {
         f.Make("A");
         f.Make("B");
         // Reported on both sides of the frame: B has already yielded here but its object is still
         // listed, and the second report shows it removed.
         f.Report();
         f.Frame();
         f.Report();
     },
     {"A holds", "B yields", "holder A", "object A", "object B", "|", "holder A", "object A"}},

    {"AHolderWhoseObjectWasDestroyedCountsAsAbsent",
     [](SoloFixture& f) {
         Solo* a = f.Make("A");
         SceneObject::Destroy(a->GetSceneObject());
         f.Frame();
         f.Report();
         f.Make("C");
         f.Report();
     },
     {"A holds", "|", "holder none", "C holds", "holder C", "object C"}},

    {"AHolderDestroyedAloneFreesThePlaceAndLeavesItsObject",
     [](SoloFixture& f) {
         Solo* a = f.Make("A");
         // Destroys the component and not its object, so "object A" stays in the list while the
         // holder reads "none" with no frame in between.
         SceneObject::DestroyImmediate(a);
         f.Report();
         f.Make("B");
         f.Frame();
         f.Report();
     },
     {"A holds", "holder none", "object A", "B holds", "|", "holder B", "object A", "object B"}},

    {"TheHolderClaimingAgainKeepsThePlaceAndItsObject",
     [](SoloFixture& f) {
         Solo* a = f.Make("A");
         CoreTest::Journal::Current()->Add(a->ClaimAgain() ? "A holds again" : "A lost the place");
         f.Frame();
         f.Report();
     },
     {"A holds", "A holds again", "|", "holder A", "object A"}},
};

class SceneSingletonTest : public ::testing::TestWithParam<Scenario>, public SoloFixture {};

TEST_P(SceneSingletonTest, HoldsOneInstanceAtATime) {
    GetParam().run(*this);
    EXPECT_EQ(journal.Entries(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SceneSingletonTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

} // namespace
