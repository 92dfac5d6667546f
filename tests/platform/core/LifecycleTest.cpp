/*
 * Runs a table of scenarios, each a function that drives a fresh host plus the timeline of hook
 * entries it should leave, and compares the journal with that timeline. The test class is also the
 * host fixture, so a scenario receives the running test itself. Probes write as their hooks fire
 * and each Frame ends with "|", so the expected list fixes both the order of hooks and the frame
 * they fall in. Scenarios that call Take first drop the setup entries and expect just what
 * follows.
 */
#include "HookJournal.h"

#include "platform/reflect/Cloner.h"

#include <gtest/gtest.h>

using namespace Platform;
using CoreTest::HostFixture;
using CoreTest::Probe;

namespace {

struct Scenario {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(HostFixture&)> run;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument lookup and prints the name of a parameter instead of its raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Scenario& s) {
    return os << s.name;
}

SceneObject* ObjectOf(Probe* p) {
    return p->GetSceneObject();
}
Transform* TransformOf(Probe* p) {
    return p->GetTransform();
}

// Switches its own object off from inside Awake, wherever that Awake runs.
class SwitchesOffInAwake : public Probe {
protected:
    // AddComponent on an active object runs Awake before it returns, too early for a caller to set
    // onAwake, so the action has to be built into the type. The base call comes first to journal
    // Awake before the object goes inactive.
    void Awake() override {
        Probe::Awake();
        GetSceneObject()->SetActive(false);
    }
};

const Scenario kScenarios[] = {
    {"ActiveObjectWakesInsideAddComponentAndStartsNextFrame",
     [](HostFixture& f) {
         // The object is active, so Awake and OnEnable run inside this call; Start waits for the
         // first frame and is absent from the second.
         f.Make("A");
         f.Frame();
         f.Frame();
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "|", "A.Update", "A.LateUpdate", "|"}},

    {"InactiveObjectWakesOnlyWhenFirstActivated",
     [](HostFixture& f) {
         Probe* a = f.Make("A", nullptr, false);
         f.Frame();
         ObjectOf(a)->SetActive(true);
         f.Frame();
     },
     {"|", "A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "|"}},

    {"DisabledBehaviourWakesButStartsOnlyOnceEnabled",
     [](HostFixture& f) {
         auto* o = SceneObject::Create("A");
         o->SetActive(false);
         Probe* a = o->AddComponent<Probe>();
         // The object was made inactive first so that the probe can be disabled before it wakes.
         // Activation then brings Awake alone, and OnEnable and Start wait for SetEnabled(true).
         a->SetEnabled(false);
         o->SetActive(true);
         f.Frame();
         a->SetEnabled(true);
         f.Frame();
         a->SetEnabled(false);
         f.Frame();
     },
     {"A.Awake", "|", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "|", "A.OnDisable", "|"}},

    {"ActivatingAParentWakesItThenItsChildren",
     [](HostFixture& f) {
         Probe* p = f.Make("P", nullptr, false);
         f.Make("C1", TransformOf(p));
         Probe* c2 = f.Make("C2", TransformOf(p));
         f.Make("G", TransformOf(c2));
         // No frame runs here, so all twelve entries come from inside these two SetActive calls.
         // An object finishes Awake and OnEnable before the next one wakes, and OnDisable goes
         // through the tree in the same order, not in reverse.
         ObjectOf(p)->SetActive(true);
         ObjectOf(p)->SetActive(false);
     },
     {"P.Awake", "P.OnEnable", "C1.Awake", "C1.OnEnable", "C2.Awake", "C2.OnEnable", "G.Awake", "G.OnEnable",
      "P.OnDisable", "C1.OnDisable", "C2.OnDisable", "G.OnDisable"}},

    {"ChildSwitchedOffStaysAsleepWhenItsParentWakes",
     [](HostFixture& f) {
         Probe* p = f.Make("P", nullptr, false);
         Probe* c = f.Make("C", TransformOf(p), false);
         // C's own switch is off, so waking P passes it by. Once C is on, both Updates run before
         // either LateUpdate.
         ObjectOf(p)->SetActive(true);
         f.Frame();
         ObjectOf(c)->SetActive(true);
         f.Frame();
     },
     {"P.Awake", "P.OnEnable", "P.Start", "P.Update", "P.LateUpdate", "|", "C.Awake", "C.OnEnable", "C.Start",
      "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "|"}},

    {"ReactivationRunsOnEnableButNeverAwakeOrStartAgain",
     [](HostFixture& f) {
         Probe* a = f.Make("A");
         f.Frame();
         ObjectOf(a)->SetActive(false);
         f.Frame();
         ObjectOf(a)->SetActive(true);
         f.Frame();
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "|", "A.OnDisable", "|", "A.OnEnable",
      "A.Update", "A.LateUpdate", "|"}},

    {"UpdatesRunInCreationOrderNotHierarchyOrder",
     [](HostFixture& f) {
         Probe* c = f.Make("C");
         Probe* a = f.Make("A");
         // B is created last but sits under the first object. Hierarchy order would give C, B, A;
         // creation order gives C, A, B.
         f.Make("B", TransformOf(c));
         (void)a;
         f.journal.Take();
         f.Frame();
     },
     {"C.Start", "A.Start", "B.Start", "C.Update", "A.Update", "B.Update", "C.LateUpdate", "A.LateUpdate",
      "B.LateUpdate", "|"}},

    {"ObjectCreatedDuringUpdateStartsNextFrame",
     [](HostFixture& f) {
         Probe* a = f.Make("A");
         a->onUpdate = [&f](Probe& self) {
             // Clears the stored action so that N is made just once. The probe is running a copy,
             // so the lambda and its captures stay alive.
             self.onUpdate = nullptr;
             // N wakes at once, in the middle of A's Update, but gets no Start, Update or
             // LateUpdate until the next frame.
             f.Make("N");
         };
         f.journal.Take();
         f.Frame();
         f.Frame();
     },
     {"A.Start", "A.Update", "N.Awake", "N.OnEnable", "A.LateUpdate", "|", "N.Start", "A.Update", "N.Update",
      "A.LateUpdate", "N.LateUpdate", "|"}},

    {"DeferredDestroyDisablesThenDestroysTheTreeAtFrameEnd",
     [](HostFixture& f) {
         Probe* p = f.Make("P");
         f.Make("C", TransformOf(p));
         f.Frame();
         f.journal.Take();
         // The request waits for the end of the frame, so P and C still get LateUpdate. The whole
         // tree is then disabled before the first OnDestroy.
         p->onUpdate = [](Probe& self) { SceneObject::Destroy(self.GetSceneObject()); };
         f.Frame();
         f.Frame();
     },
     {"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable", "C.OnDisable", "P.OnDestroy",
      "C.OnDestroy", "|", "|"}},

    {"DestroyRequestedTwiceDestroysOnce",
     [](HostFixture& f) {
         Probe* a = f.Make("A");
         SceneObject::Destroy(ObjectOf(a));
         SceneObject::Destroy(ObjectOf(a));
         // Asking for the component as well as its object must not add a second OnDisable or
         // OnDestroy.
         SceneObject::Destroy(a);
         f.Frame();
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy", "|"}},

    {"NeverWokenObjectIsDestroyedWithoutHooks",
     [](HostFixture& f) {
         Probe* a = f.Make("A", nullptr, false);
         SceneObject::Destroy(ObjectOf(a));
         f.Frame();
     },
     {"|"}},

    {"InactiveButWokenObjectOnlyGetsOnDestroy",
     [](HostFixture& f) {
         Probe* a = f.Make("A");
         // OnDisable runs here and its entry is taken away below, so the destruction must not
         // report it again.
         ObjectOf(a)->SetActive(false);
         f.journal.Take();
         SceneObject::DestroyImmediate(ObjectOf(a));
     },
     {"A.OnDestroy"}},

    {"DestroyingOneComponentLeavesTheObject",
     [](HostFixture& f) {
         Probe* a = f.Make("A");
         auto* second = ObjectOf(a)->AddComponent<Probe>();
         // Both probes share an object and so a name; the label tells them apart. It comes too
         // late for Awake and OnEnable, whose entries Take discards.
         second->SetLabel("A2");
         f.Frame();
         f.journal.Take();
         SceneObject::Destroy(a);
         f.Frame();
     },
     {"A.Update", "A2.Update", "A.LateUpdate", "A2.LateUpdate", "A.OnDisable", "A.OnDestroy", "|"}},

    {"ImmediatelyDestroyedObjectIsSkippedForTheRestOfTheFrame",
     [](HostFixture& f) {
         Probe* a = f.Make("A");
         Probe* b = f.Make("B");
         f.Frame();
         f.journal.Take();
         Ref<Probe> victim(b);
         // B is disabled and destroyed inside A's Update, before its own turn, so it gets neither
         // Update nor LateUpdate in this frame.
         a->onUpdate = [victim](Probe&) {
             if (Probe* v = victim.Get()) {
                 SceneObject::DestroyImmediate(v->GetSceneObject());
             }
         };
         f.Frame();
     },
     {"A.Update", "B.OnDisable", "B.OnDestroy", "A.LateUpdate", "|"}},

    {"BehaviourDisabledInStartNeverUpdates",
     [](HostFixture& f) {
         Probe* a = f.Make("A");
         // Disabling takes effect inside Start: OnDisable follows at once, and the Update and
         // LateUpdate of the same frame are dropped.
         a->onStart = [](Probe& self) { self.SetEnabled(false); };
         f.Frame();
     },
     {"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "|"}},

    {"EnabledAndDisabledBeforeItsFirstFrameNeverStarts",
     [](HostFixture& f) {
         Probe* a = f.Make("A");
         a->SetEnabled(false);
         f.Frame();
     },
     {"A.Awake", "A.OnEnable", "A.OnDisable", "|"}},

    {"SelfDeactivationInsideOnEnableUnwindsTheChildren",
     [](HostFixture& f) {
         Probe* p = f.Make("P", nullptr, false);
         f.Make("C", TransformOf(p));
         // Runs while the tree is still being activated. C has not been reached yet, so it gets no
         // hook at all, not even Awake.
         p->onEnable = [](Probe& self) { self.GetSceneObject()->SetActive(false); };
         ObjectOf(p)->SetActive(true);
     },
     {"P.Awake", "P.OnEnable", "P.OnDisable"}},

    {"ComponentDestroyingItselfInAwakeDoesNotSkipTheNextOne",
     [](HostFixture& f) {
         auto* o = SceneObject::Create("O");
         // Keeps the three probes asleep until their labels and B's action are in place.
         o->SetActive(false);
         for (const char* label : {"A", "B", "C"}) {
             o->AddComponent<Probe>()->SetLabel(label);
         }
         // Index 1 is B. It goes before its OnEnable, so it gets OnDestroy without OnDisable, and
         // the walk over the components must still reach C.
         o->GetComponents<Probe>()[1]->onAwake = [](Probe& self) { SceneObject::DestroyImmediate(&self); };
         o->SetActive(true);
         f.Frame();
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnDestroy", "C.Awake", "C.OnEnable", "A.Start", "C.Start",
      "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate", "|"}},

    {"CloneDuringUpdateWakesTheWholeCloneInsideTheCall",
     [](HostFixture& f) {
         Probe* t = f.MakeTemplate("T");
         f.Make("Child", TransformOf(t));
         Probe* a = f.Make("A");
         a->onUpdate = [t](Probe& self) {
             self.onUpdate = nullptr;
             Cloner::Instantiate(*ObjectOf(t));
             // Marks the moment Instantiate hands back control; the four wake entries of the clone
             // must all stand before it.
             CoreTest::Journal::Current()->Add("returned");
         };
         f.journal.Take();
         f.Frame();
         f.Frame();
     },
     {"A.Start", "A.Update", "T.Awake", "T.OnEnable", "Child.Awake", "Child.OnEnable", "returned",
      "A.LateUpdate", "|", "T.Start", "Child.Start", "A.Update", "T.Update", "Child.Update", "A.LateUpdate",
      "T.LateUpdate", "Child.LateUpdate", "|"}},

    {"DestroyDuringOnDestroyIsDrainedTheSameFrame",
     [](HostFixture& f) {
         Probe* a = f.Make("A");
         Probe* b = f.Make("B");
         f.Frame();
         f.journal.Take();
         Ref<Probe> other(b);
         a->onDestroy = [other](Probe&) {
             // Requested while the end-of-frame destruction is already under way. B's entries come
             // before "|", so that work must go on until no request is left.
             SceneObject::Destroy(other.Get() ? other->GetSceneObject() : nullptr);
         };
         SceneObject::Destroy(ObjectOf(a));
         f.Frame();
     },
     {"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnDisable", "A.OnDestroy", "B.OnDisable",
      "B.OnDestroy", "|"}},

    {"ObjectDeactivatedInsideAwakeIsNotEnabledUntilReactivated",
     [](HostFixture& f) {
         Probe* a = f.Make("A", nullptr, false);
         // Awake counts as done even though OnEnable did not follow it, so the second activation
         // starts at OnEnable.
         a->onAwake = [](Probe& self) { self.GetSceneObject()->SetActive(false); };
         ObjectOf(a)->SetActive(true);
         f.Frame();
         a->onAwake = nullptr;
         ObjectOf(a)->SetActive(true);
         f.Frame();
     },
     {"A.Awake", "|", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "|"}},

    {"BehaviourDestroyedInItsOwnUpdateStillFinishesTheFrame",
     [](HostFixture& f) {
         Probe* a = f.Make("A");
         f.Make("B");
         f.Frame();
         f.journal.Take();
         a->onUpdate = [](Probe& self) { SceneObject::Destroy(&self); };
         f.Frame();
         f.Frame();
     },
     {"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnDisable", "A.OnDestroy", "|", "B.Update",
      "B.LateUpdate", "|"}},

    {"BehaviourDestroyedImmediatelyInItsOwnUpdateDoesNotSkipTheNextOne",
     [](HostFixture& f) {
         Probe* a = f.Make("A");
         f.Make("B");
         f.Frame();
         f.journal.Take();
         // Unlike the deferred request in the scenario above, this ends A inside its own Update
         // and costs it LateUpdate. The update loop must still reach B in the same frame.
         a->onUpdate = [](Probe& self) { SceneObject::DestroyImmediate(&self); };
         f.Frame();
         f.Frame();
     },
     {"A.Update", "A.OnDisable", "A.OnDestroy", "B.Update", "B.LateUpdate", "|", "B.Update", "B.LateUpdate",
      "|"}},

    {"ObjectDeactivatedInsideAwakeDuringAddComponentIsNotEnabled",
     [](HostFixture& f) {
         SceneObject* o = SceneObject::Create("A");
         // Awake switches the object off inside this call, so the active state has to be looked at
         // again before OnEnable.
         o->AddComponent<SwitchesOffInAwake>();
         f.Frame();
         o->SetActive(true);
         f.Frame();
     },
     {"A.Awake", "|", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "|"}},

    {"CloneDeactivatedInsideAwakeIsNotEnabled",
     [](HostFixture& f) {
         Probe* t = f.MakeTemplate("T");
         // T comes first on the object and is already enabled when T2 switches it off. So T gets
         // OnDisable, T2 gets no OnEnable and Child never wakes.
         ObjectOf(t)->AddComponent<SwitchesOffInAwake>()->SetLabel("T2");
         f.Make("Child", TransformOf(t));
         Cloner::Instantiate(*ObjectOf(t));
         f.Frame();
     },
     {"T.Awake", "T.OnEnable", "T2.Awake", "T.OnDisable", "|"}},
};

// The fixture points the shared current journal at its own, so two must not live at once.
// GoogleTest keeps to that by making one object per test.
class LifecycleTest : public ::testing::TestWithParam<Scenario>, public HostFixture {};

TEST_P(LifecycleTest, HooksRunInTheDocumentedOrder) {
    GetParam().run(*this);
    // The whole list is compared, so an extra hook fails the test just as a missing one does.
    EXPECT_EQ(journal.Entries(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
