/*
 * Pins down when contacts begin and end, who is told, and in what order. Tests place overlapping
 * or separate shapes, step frames, change something and compare the journal log with the exact
 * list of reports. Within a pair, the collider created first is expected to hear first, so the
 * order in which a test creates its objects matters. Changes such as moving, resizing or
 * relayering take effect at a following step, whereas disabling a collider ends its contacts at
 * once.
 */
#include "PhysicsFixture.h"
#include "platform/core/Ref.h"

#include <functional>

using namespace Platform;
using Reports = std::vector<std::string>;

namespace {

// A visitor sphere and a trigger box; each case runs a script of frames against them.
struct TriggerCase {
    const char* name;
    glm::vec3 start;
    // The cases are built without access to a fixture, so the running test hands in its visitor
    // and a function that steps its own host.
    std::function<void(SphereCollider& visitor, std::function<void(int)> step)> script;
    Reports expected;
};

class TriggerLifecycle : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

// Volume is created before the visitor, which puts its report first in each expected pair. Its
// size of 2 places the faces at -1 and 1, so a visitor of radius 0.5 on an axis touches while its
// centre is within 1.5 of the origin.
TEST_P(TriggerLifecycle, ReportsEnterAndExitToBothSides) {
    const TriggerCase& c = GetParam();
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    SphereCollider* visitor = Sphere("Visitor", c.start, 0.5f);
    c.script(*visitor, [this](int frames) { Step(frames); });
    EXPECT_EQ(Take(), c.expected);
}

const Reports Enter = {"Volume:TriggerEnter:Visitor", "Visitor:TriggerEnter:Volume"};
const Reports EnterExit = {"Volume:TriggerEnter:Visitor", "Visitor:TriggerEnter:Volume",
                           "Volume:TriggerExit:Visitor", "Visitor:TriggerExit:Volume"};
// When the visitor's own object goes away its behaviours are off too; only the volume hears.
const Reports EnterThenVolumeExit = {"Volume:TriggerEnter:Visitor", "Visitor:TriggerEnter:Volume",
                                     "Volume:TriggerExit:Visitor"};

// Cases that step several frames without moving also show that a lasting contact is not reported
// again. StaysOutsideWhenJustClear starts at 1.55, so its surface is at 1.05, just outside the
// face at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerLifecycle,
    ::testing::Values(TriggerCase{"StartsInside",
                                  {0, 0, 0},
                                  [](SphereCollider&, std::function<void(int)> step) { step(3); },
                                  Enter},
                      TriggerCase{"Crossed",
                                  {-4, 0, 0},
                                  [](SphereCollider& v, std::function<void(int)> step) {
                                      // Seventeen positions from -4 to 4, half a unit apart with a
                                      // step at each. At -2 the visitor is clear and at -1 it
                                      // overlaps, so no step can jump over the volume, and the
                                      // whole passage must give a single enter and a single exit
                                      // per side.
                                      for (int i = 0; i <= 16; ++i) {
                                          v.GetTransform()->SetPosition({-4.0f + i * 0.5f, 0, 0});
                                          step(1);
                                      }
                                  },
                                  EnterExit},
                      TriggerCase{
                          "Left",
                          {0, 0, 0},
                          [](SphereCollider& v, std::function<void(int)> step) {
                              step(1);
                              // The sphere's surface is now at 1.6 - 0.5 = 1.1, beyond the face at
                              // 1.
                              v.GetTransform()->SetPosition({0, 0, 1.6f}); // just clear of the box's face
                              step(1);
                          },
                          EnterExit},
                      TriggerCase{"StaysOutsideWhenJustClear",
                                  {1.55f, 0, 0},
                                  [](SphereCollider&, std::function<void(int)> step) { step(3); },
                                  {}},
                      TriggerCase{"DisabledInside",
                                  {0, 0, 0},
                                  [](SphereCollider& v, std::function<void(int)> step) {
                                      step(1);
                                      v.SetEnabled(false); // reported at once, not at the next step
                                  },
                                  EnterExit},
                      TriggerCase{"ReEnabledInside",
                                  {0, 0, 0},
                                  [](SphereCollider& v, std::function<void(int)> step) {
                                      step(1);
                                      // Both calls fall between two steps, yet they must not
                                      // cancel out: disabling ends the contact at once, and the
                                      // step after enabling starts a new one.
                                      v.SetEnabled(false);
                                      v.SetEnabled(true);
                                      step(1);
                                  },
                                  [] {
                                      // Six reports in all: the four of the first visit, then two
                                      // for the fresh enter.
                                      Reports l = EnterExit;
                                      l.insert(l.end(), Enter.begin(), Enter.end());
                                      return l;
                                  }()},
                      TriggerCase{"DestroyedInside",
                                  {0, 0, 0},
                                  [](SphereCollider& v, std::function<void(int)> step) {
                                      step(1);
                                      // The exit is checked after one more frame, so it has to go
                                      // out by the end of the frame that follows the Destroy call.
                                      SceneObject::Destroy(v.GetSceneObject());
                                      step(1);
                                  },
                                  EnterThenVolumeExit},
                      TriggerCase{"DeactivatedInside",
                                  {0, 0, 0},
                                  [](SphereCollider& v, std::function<void(int)> step) {
                                      step(1);
                                      v.GetSceneObject()->SetActive(false);
                                      // The second frame would reveal a repeated exit for the same
                                      // contact.
                                      step(2);
                                  },
                                  EnterThenVolumeExit}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Contacts belong to pairs of colliders, not pairs of objects. The visitor carries two colliders
// and one journal, so a single step logs the same enter pair twice.
TEST_F(PhysicsTest, TwoCollidersOfOneObjectEachEnterTheVolume) {
    Box("Volume", {0, 0, 0}, {4, 2, 2}, true);
    SphereCollider* first = Sphere("Visitor", {-1, 0, 0}, 0.5f);
    auto* second = first->GetSceneObject()->AddComponent<CapsuleCollider>();
    // The centre is relative to the object at x = -1, which puts the capsule at x = 1, inside the
    // box that spans -2 to 2.
    second->SetCenter({2, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Reports{"Volume:TriggerEnter:Visitor", "Visitor:TriggerEnter:Volume",
                               "Volume:TriggerEnter:Visitor", "Visitor:TriggerEnter:Volume"}));
    // Ends the capsule's contact alone. The log is compared before the next Step because the exits
    // are delivered during this call.
    second->SetEnabled(false);
    EXPECT_EQ(Take(), (Reports{"Volume:TriggerExit:Visitor", "Visitor:TriggerExit:Volume"}));
    Step(2);
    EXPECT_TRUE(Take().empty()) << "the first collider is still inside";
}

// Two separate pairs in one scene. A and B are solid and 0.9 apart with radii adding up to 1, so
// they collide. Zone and Sensor are both triggers, overlap each other and lie well above the solid
// pair.
TEST_F(PhysicsTest, SolidCollidersReportCollisionsAndTriggersCountEachOther) {
    Sphere("A", {0, 0, 0}, 0.5f);
    SphereCollider* b = Sphere("B", {0.9f, 0, 0}, 0.5f);
    Sphere("Zone", {0, 5, 0}, 1, true);
    Sphere("Sensor", {0, 5.5f, 0}, 1, true);
    Step();
    EXPECT_EQ(Take(), (Reports{"A:CollisionEnter:B", "B:CollisionEnter:A", "Zone:TriggerEnter:Sensor",
                               "Sensor:TriggerEnter:Zone"}));
    // A and B are now 2 units apart at their surfaces. Zone and Sensor still overlap and must add
    // nothing to the log.
    b->GetTransform()->SetPosition({3, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Reports{"A:CollisionExit:B", "B:CollisionExit:A"}));
}

TEST_F(PhysicsTest, TurningATriggerSolidSwapsTheKindOfContact) {
    SphereCollider* a = Sphere("A", {0, 0, 0}, 0.5f, true);
    Sphere("B", {0.5f, 0, 0}, 0.5f);
    Step();
    // Drops the trigger enters of the first step, leaving just what the switch causes.
    Take();
    // The shapes go on overlapping, but the contact changes kind: the old one must close as a
    // trigger exit before the new one opens as a collision enter, so each enter is paired with an
    // exit of its own kind.
    a->SetIsTrigger(false);
    Step();
    EXPECT_EQ(Take(),
              (Reports{"A:TriggerExit:B", "B:TriggerExit:A", "A:CollisionEnter:B", "B:CollisionEnter:A"}));
}

// The volume's hook changes the scene while reports are still being delivered. The visitors span
// -1.4 to -0.6 and 0.6 to 1.4, so they touch the volume but not each other, and two contacts begin
// in the same step.
TEST_F(PhysicsTest, HandlersMayDisableAndDestroyCollidersDuringReports) {
    Box("Volume", {0, 0, 0}, {4, 2, 2}, true);
    SphereCollider* first = Sphere("First", {-1, 0, 0}, 0.4f);
    SphereCollider* second = Sphere("Second", {1, 0, 0}, 0.4f);
    // Turns false once the collider is destroyed, which keeps the hook from touching it again and
    // lets the test confirm that it is gone.
    Ref<SphereCollider> secondRef(second);
    auto* volumeJournal = SceneObject::Find("Volume")->GetComponent<ContactJournal>();
    volumeJournal->onEnter = [&](Collider& other) {
        if (other.GetSceneObject()->Name() == "First" && secondRef) {
            SceneObject::DestroyImmediate(secondRef->GetSceneObject());
            // First has not yet heard its own enter at this point. Its contact ends here, so it
            // gets neither an enter nor an exit, while the volume, which did hear the enter, gets
            // the matching exit.
            first->SetEnabled(false);
        }
    };
    Step();
    // The second visitor's contact ended before its enter went out: neither enter nor exit.
    EXPECT_EQ(Take(), (Reports{"Volume:TriggerEnter:First", "Volume:TriggerExit:First"}));
    EXPECT_FALSE(secondRef);
    Step(2);
    EXPECT_TRUE(Take().empty());
    // Silence alone could hide a stale pair, so the world's own count must also be back to zero.
    EXPECT_EQ(world->ContactCount(), 0u);
}

TEST_F(PhysicsTest, IgnoredLayersNeitherTouchNorReport) {
    SphereCollider* a = Sphere("A", {0, 0, 0}, 0.5f, true);
    SphereCollider* b = Sphere("B", {0.2f, 0, 0}, 0.5f);
    a->GetSceneObject()->SetLayer(3);
    b->GetSceneObject()->SetLayer(4);
    // The spheres overlap from the start, so the pair of layers is the one thing that keeps them
    // silent.
    world->IgnoreLayerCollision(3, 4);
    Step(2);
    EXPECT_TRUE(Take().empty());
    // Passing false lifts the rule, and the overlap that was there all along counts as a new enter
    // for both sides.
    world->IgnoreLayerCollision(3, 4, false);
    Step();
    EXPECT_EQ(Take().size(), 2u);
    b->GetSceneObject()->SetLayer(3); // a layer change is picked up at the next step
    // B has joined A on layer 3, so the rule now has to name layer 3 against itself. The running
    // contact ends with exits although neither shape moved.
    world->IgnoreLayerCollision(3, 3);
    Step();
    EXPECT_EQ(Take(), (Reports{"A:TriggerExit:B", "B:TriggerExit:A"}));
}

TEST_F(PhysicsTest, CollidersEnabledBeforeTheWorldJoinItAndChildrenFollowTheirParent) {
    // With no world present, the colliders below are enabled first and must be picked up when the
    // new world is constructed. The Step in between shows that frames run without one.
    world.reset();
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject* parent = Object("Parent", {10, 0, 0}, false);
    SceneObject* child = Object("Child", {10, 0, 0});
    // Both objects are at x = 10, so the child sits exactly on its parent and moves to the origin
    // when the parent does.
    child->GetTransform()->SetParent(parent->GetTransform());
    child->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Step();
    world = std::make_unique<PhysicsWorld>();
    // Volume and Child; Parent has no collider.
    EXPECT_EQ(world->ColliderCount(), 2u);
    Step();
    EXPECT_TRUE(Take().empty());
    parent->GetTransform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Reports{"Volume:TriggerEnter:Child", "Child:TriggerEnter:Volume"}));
}

TEST_F(PhysicsTest, ScaledAndResizedShapesTouchAtTheirNewSize) {
    Box("Volume", {0, 0, 0}, {1, 1, 1}, true);
    SphereCollider* s = Sphere("S", {3, 0, 0}, 1);
    Step();
    EXPECT_TRUE(Take().empty());
    // The largest axis scale sets the radius: 1 * 2.6 = 2.6, so the sphere at x = 3 reaches down
    // to 0.4, past the face at 0.5.
    s->GetTransform()->SetLocalScale({2.6f, 1, 1}); // radius 2.6 reaches the box's face at 0.5
    Step();
    EXPECT_EQ(Take().size(), 2u);
    // The scale still applies: 0.5 * 2.6 = 1.3, so the surface retreats to 1.7 and the contact
    // ends.
    s->SetRadius(0.5f); // 1.3 no longer does
    Step();
    EXPECT_EQ(Take(), (Reports{"Volume:TriggerExit:S", "S:TriggerExit:Volume"}));
}

TEST_F(PhysicsTest, DisabledListenersHearNothing) {
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    SphereCollider* v = Sphere("Visitor", {0, 0, 0}, 0.5f);
    // Silences the journal but leaves the collider enabled, so the contact still happens and the
    // volume alone records it.
    v->GetComponent<ContactJournal>()->SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), (Reports{"Volume:TriggerEnter:Visitor"}));
}

} // namespace
