/*
 * Clones small object trees with Cloner::Instantiate and compares copy and original: where
 * references point, which flags and poses carry over, and when creation hooks run. Most cases
 * start from one tree built by the fixture, whose raw pointers to the originals serve as the
 * reference for the checks. Linker can be copied because it lists its fields in Reflect and
 * because the fixture registers it by name before any clone is made. Cases about hook order use
 * probes instead and read the journal, which they empty after the setup so that only later entries
 * remain.
 */
#include "HookJournal.h"

#include "platform/core/Log.h"
#include "platform/math/Rotation.h"
#include "platform/reflect/Callbacks.h"
#include "platform/reflect/Cloner.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

using namespace Platform;
using CoreTest::HostFixture;
using CoreTest::Probe;

namespace {

// Has no tie to Object, so a Ref to it has to be given the object as well as the interface
// pointer.
class IThing {
public:
    virtual ~IThing() = default;
};

// Carries one field of each kind the cases follow through a clone: references to an object, a
// transform, a component and an interface, a list of references, a plain value and a callback
// list.
class Linker : public Behaviour, public IThing {
public:
    Ref<SceneObject> _object;
    Ref<Transform> _transform;
    Ref<Linker> _peer;
    Ref<IThing> _thing;
    std::vector<Ref<Linker>> _list;
    float _value = 0;
    Callbacks _onHit;

    // What the references pointed at when Awake ran: nothing may see a half-made copy.
    bool peerReadyInAwake = false;

    // A field added to this class must be listed here too if a copy is to receive it.
    // peerReadyInAwake is not listed, being a result of Awake and not data to carry over.
    void Reflect(Fields& f) override {
        f("_object", _object);
        f("_transform", _transform);
        f("_peer", _peer);
        f("_thing", _thing);
        f("_list", _list);
        f("_value", _value);
        f("_onHit", _onHit);
    }
    void Bump() { _value += 1; }

protected:
    // Compares the two values because a peer that exists but is not filled in yet would still hold
    // the default 0 against the 7 set in BuildTemplate.
    void Awake() override { peerReadyInAwake = _peer && _peer->_value == _value; }
};

// Has no entry in the type registry, so the cloner can only report it and go on without it.
class Unregistered : public Component {};

class CloneTest : public ::testing::Test, public HostFixture {
protected:
    // Google Test builds a new fixture for each test, so registering the same names repeatedly
    // within one process has to work. Bump is registered as well because the callback entry refers
    // to it by strings.
    CloneTest() {
        TypeRegistry::RegisterComponent<Linker>("Linker");
        TypeRegistry::RegisterMethod("Linker", "Bump", &Linker::Bump);
    }

    // Root(Linker) with children A(Linker) and Hidden (inactive, Linker), plus an
    // object outside the tree that the copy must keep pointing at.
    void BuildTemplate(bool inTemplateScene = true) {
        // Objects in the template scene stay asleep, so hooks seen after a clone come from the
        // copy. Passing false builds the tree as ordinary live objects instead.
        root = inTemplateScene ? SceneObject::CreateWithTransform(
                                     "Root", nullptr, std::make_unique<Transform>(), &host.TemplateScene())
                               : SceneObject::Create("Root");
        root->GetTransform()->SetLocalPosition(glm::vec3(1, 2, 3));
        a = SceneObject::Create("A", root->GetTransform());
        a->GetTransform()->SetLocalPosition(glm::vec3(0, 0, 5));
        a->GetTransform()->SetLocalScale(glm::vec3(2));
        hidden = SceneObject::Create("Hidden", root->GetTransform());
        // Deactivated before its Linker is added, so that Linker does not wake even when the tree
        // is built outside the template scene.
        hidden->SetActive(false);
        outside = SceneObject::Create("Outside")->AddComponent<Linker>();

        rootLinker = root->AddComponent<Linker>();
        aLinker = a->AddComponent<Linker>();
        hiddenLinker = hidden->AddComponent<Linker>();
        aLinker->SetEnabled(false);
        for (Linker* l : {rootLinker, aLinker, hiddenLinker}) {
            l->_value = 7;
        }
        rootLinker->_peer = aLinker;
        rootLinker->_object = hidden;
        rootLinker->_transform = a->GetTransform();
        // Both pointers come from the same Linker: the first identifies the object, the second is
        // its IThing part.
        rootLinker->_thing = Ref<IThing>(aLinker, static_cast<IThing*>(aLinker));
        // Puts the outside reference between two inner ones, so a clone that dropped or reordered
        // elements would fail the checks by index.
        rootLinker->_list = {aLinker, outside, hiddenLinker};
        // The target is the object A, while the component type and method are given by name.
        // Redirecting the target is therefore enough to make the call reach the copy's Linker.
        rootLinker->_onHit.AddEntry({Ref<Object>(a), "Linker", "Bump", {}});
        aLinker->_peer = outside;
        // Points back up the tree, while the root's references point down. Whatever order the
        // copies are made in, some reference is met before or after its target exists, so both
        // directions have to be resolved.
        hiddenLinker->_peer = rootLinker;
    }

    SceneObject* root = nullptr;
    SceneObject* a = nullptr;
    SceneObject* hidden = nullptr;
    Linker* outside = nullptr;
    Linker* rootLinker = nullptr;
    Linker* aLinker = nullptr;
    Linker* hiddenLinker = nullptr;
};

TEST_F(CloneTest, ReferencesIntoTheTreeGoToTheCopyAndOthersStay) {
    BuildTemplate();
    SceneObject* copy = Cloner::Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    SceneObject* copyA = copy->GetTransform()->Find("A")->GetSceneObject();
    SceneObject* copyHidden = copy->GetTransform()->Find("Hidden")->GetSceneObject();
    auto* l = copy->GetComponent<Linker>();
    auto* la = copyA->GetComponent<Linker>();
    auto* lh = copyHidden->GetComponent<Linker>();

    EXPECT_EQ(l->_peer.Get(), la);
    EXPECT_EQ(l->_object.Get(), copyHidden);
    EXPECT_EQ(l->_transform.Get(), copyA->GetTransform());
    // The cast yields the IThing part of the copied Linker, so the interface pointer must be
    // worked out anew for the copy and not just carried over beside a new object.
    EXPECT_EQ(l->_thing.Get(), static_cast<IThing*>(la));
    ASSERT_EQ(l->_list.size(), 3u);
    EXPECT_EQ(l->_list[0].Get(), la);
    EXPECT_EQ(l->_list[1].Get(), outside) << "outside the cloned tree: kept";
    EXPECT_EQ(l->_list[2].Get(), lh);
    EXPECT_EQ(la->_peer.Get(), outside);
    EXPECT_EQ(lh->_peer.Get(), l);
    EXPECT_EQ(l->_value, 7);

    ASSERT_EQ(l->_onHit.Entries().size(), 1u);
    EXPECT_EQ(l->_onHit.Entries()[0].target.Get(), copyA) << "authored calls aim at the copy";
    // Runs Bump on the copied A: its value goes from 7 to 8, and the original A must stay at 7.
    // The copied Linker is disabled, which does not stop an authored call.
    l->_onHit.Invoke();
    EXPECT_EQ(la->_value, 8);
    EXPECT_EQ(aLinker->_value, 7);

    // The original is untouched.
    EXPECT_EQ(rootLinker->_peer.Get(), aLinker);
}

TEST_F(CloneTest, CopiesWakeInsideTheCallWithTheirFieldsInPlaceAndFlagsCopied) {
    BuildTemplate();
    SceneObject* copy = Cloner::Instantiate(*root);
    auto* l = copy->GetComponent<Linker>();
    auto* la = copy->GetTransform()->Find("A")->GetSceneObject()->GetComponent<Linker>();
    SceneObject* copyHidden = copy->GetTransform()->Find("Hidden")->GetSceneObject();
    auto* lh = copyHidden->GetComponent<Linker>();

    // No frame has run since Instantiate, so anything awake here woke inside that call.
    EXPECT_TRUE(l->IsAwoken());
    EXPECT_TRUE(l->peerReadyInAwake) << "references and values are copied before any hook runs";
    // A disabled component on an active object still wakes; it is the inactive object that keeps
    // the Linker of Hidden asleep below.
    EXPECT_TRUE(la->IsAwoken());
    EXPECT_FALSE(la->Enabled()) << "the enabled flag is copied";
    EXPECT_FALSE(la->IsActiveAndEnabled());
    EXPECT_FALSE(copyHidden->ActiveSelf()) << "inactive children stay inactive";
    EXPECT_FALSE(lh->IsAwoken()) << "and asleep";
    EXPECT_FALSE(rootLinker->IsAwoken()) << "a template never wakes";
}

TEST_F(CloneTest, CreationHooksOfTheWholeTreeRunInsideTheCall) {
    Probe* t = MakeTemplate("T");
    Probe* child = MakeTemplate("C", t->GetTransform());
    // Disables only the component, not its object. C therefore gets Awake without OnEnable, while
    // G beneath it is unaffected and gets both.
    child->SetEnabled(false);
    MakeTemplate("G", child->GetTransform());
    // Drops entries left by the setup. The expected list then shows parents before children, with
    // one object's Awake and OnEnable finished before the next object starts.
    journal.Take();
    Cloner::Instantiate(*t->GetSceneObject());
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"T.Awake", "T.OnEnable", "C.Awake", "G.Awake", "G.OnEnable"}));
}

TEST_F(CloneTest, InactiveOriginalGivesAnInactiveCopyThatWakesWhenActivated) {
    // The last argument creates the object inactive, so neither the original nor its copy has run
    // a hook when the journal is checked.
    Probe* original = Make("O", nullptr, false);
    journal.Take();
    SceneObject* copy = Cloner::Instantiate(*original->GetSceneObject());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(journal.Entries().empty());
    copy->SetActive(true);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"O.Awake", "O.OnEnable"}));
}

TEST_F(CloneTest, AtAPoseOrUnderAParent) {
    BuildTemplate();
    SceneObject* holder = SceneObject::Create("Holder");
    // The parent is both moved and turned so that local and world poses differ; with a parent at
    // the origin, mixing them up would go unnoticed.
    holder->GetTransform()->SetPosition(glm::vec3(10, 0, 0));
    holder->GetTransform()->SetEulerAngles(glm::vec3(0, 90, 0));
    glm::quat yaw = Rotation::Euler(0, 180, 0);

    SceneObject* atPose = Cloner::Instantiate(*root, glm::vec3(5, 0, 5), yaw);
    EXPECT_EQ(atPose->GetTransform()->Parent(), nullptr);
    EXPECT_NEAR(glm::length(atPose->GetTransform()->Position() - glm::vec3(5, 0, 5)), 0, 1e-4f);
    Transform* copyA = atPose->GetTransform()->Find("A");
    EXPECT_NEAR(glm::length(copyA->LocalPosition() - glm::vec3(0, 0, 5)), 0, 1e-4f)
        << "children keep local poses";
    // A half turn about y takes A's local (0, 0, 5) to (0, 0, -5), and adding the root's (5, 0, 5)
    // gives (5, 0, 0).
    EXPECT_NEAR(glm::length(copyA->Position() - glm::vec3(5, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(copyA->LocalScale().x, 2, 1e-5f);

    SceneObject* atPoseUnder = Cloner::Instantiate(*root, glm::vec3(5, 0, 5), yaw, holder->GetTransform());
    EXPECT_EQ(atPoseUnder->GetTransform()->Parent(), holder->GetTransform());
    EXPECT_NEAR(glm::length(atPoseUnder->GetTransform()->Position() - glm::vec3(5, 0, 5)), 0, 1e-4f)
        << "the pose given is a world pose";

    SceneObject* under = Cloner::Instantiate(*root, holder->GetTransform());
    EXPECT_EQ(under->GetTransform()->Parent(), holder->GetTransform());
    // With only a parent given, the original's local position is kept relative to that parent, so
    // the copy moves along with the holder.
    EXPECT_NEAR(glm::length(under->GetTransform()->LocalPosition() - glm::vec3(1, 2, 3)), 0, 1e-4f);

    // The flag keeps the world position instead. The original root has no parent, so its local (1,
    // 2, 3) is also its world position.
    SceneObject* underWorld = Cloner::Instantiate(*root, holder->GetTransform(), true);
    EXPECT_NEAR(glm::length(underWorld->GetTransform()->Position() - glm::vec3(1, 2, 3)), 0, 1e-4f);
    EXPECT_EQ(underWorld->GetScene(), &host.ActiveScene());
}

TEST_F(CloneTest, CloningAComponentCopiesItsOwnObjectAndReturnsTheCopiedComponent) {
    BuildTemplate(false);
    Linker* copy = Cloner::Instantiate(*aLinker);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, aLinker);
    EXPECT_EQ(copy->Name(), "A");
    EXPECT_EQ(copy->GetTransform()->ChildCount(), 0) << "only A's own subtree is copied, not its parent's";
    EXPECT_EQ(copy->GetTransform()->Parent(), nullptr);
    // A sits at local (0, 0, 5) under a root at (1, 2, 3), so its world position is (1, 2, 8). The
    // copy has no parent and must take that value, not the local one.
    EXPECT_NEAR(glm::length(copy->GetTransform()->Position() - a->GetTransform()->Position()), 0, 1e-4f);

    Linker* placed = Cloner::Instantiate(*aLinker, glm::vec3(0, 1, 0), Rotation::Identity());
    EXPECT_EQ(placed->Name(), "A");
    Linker* underParent = Cloner::Instantiate(*aLinker, outside->GetTransform());
    EXPECT_EQ(underParent->GetTransform()->Parent(), outside->GetTransform());
}

TEST_F(CloneTest, UnregisteredComponentIsReportedAndTheRestIsCopied) {
    // Starts before the tree is built, so the count of one below also shows that the setup logged
    // no error.
    LogCapture capture;
    BuildTemplate();
    root->AddComponent(std::make_unique<Unregistered>());
    SceneObject* copy = Cloner::Instantiate(*root);
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_NE(copy->GetComponent<Linker>(), nullptr);
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    // Checks that the message names the object; the type name that follows is left out of the
    // comparison.
    EXPECT_NE(capture.Messages(LogLevel::Error)[0].find("'Root': a component of type"), std::string::npos);
}

} // namespace
