/*
 * Checks how weak references to scene objects, components and interfaces read once their target is
 * gone. Each test builds objects through the fixture's host, takes references, destroys something
 * and then asks the references what they see. A plain Ref is made from the target alone, while a
 * Ref to an interface also takes an owner, whose destruction empties it.
 */
#include "HookJournal.h"

#include "platform/core/Ref.h"

#include <gtest/gtest.h>

using namespace Platform;
using CoreTest::HostFixture;

namespace {

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual int Hit() = 0;
};

class Target : public Behaviour, public IDamageable {
public:
    int Hit() override { return ++hits; }
    int hits = 0;
};

class RefTest : public ::testing::Test, public HostFixture {};

TEST_F(RefTest, EmptyOnceTheTargetIsDestroyed) {
    struct Case {
        const char* name;
        bool immediate;
        bool destroyComponentOnly;
    };
    for (const Case& c : {Case{"deferred object", false, false}, Case{"immediate object", true, false},
                          Case{"deferred component", false, true}, Case{"immediate component", true, true}}) {
        SCOPED_TRACE(c.name);
        SceneObject* o = SceneObject::Create("O");
        Target* t = o->AddComponent<Target>();
        Ref<SceneObject> objectRef(o);
        Ref<Target> targetRef(t);
        Ref<Transform> transformRef(o->GetTransform());
        // IDamageable does not derive from Object, so the reference gets t twice: as the owner
        // whose lifetime counts and as the interface pointer to hand out.
        Ref<IDamageable> interfaceRef(t, static_cast<IDamageable*>(t));
        ASSERT_EQ(interfaceRef->Hit(), 1);

        // The cast gives both branches the same type, Object*, as a Target* and a SceneObject*
        // have no common one on their own.
        Object* victim = c.destroyComponentOnly ? static_cast<Object*>(t) : o;
        if (c.immediate) {
            SceneObject::DestroyImmediate(victim);
        } else {
            SceneObject::Destroy(victim);
            EXPECT_TRUE(targetRef) << "a deferred destroy keeps the target until the frame ends";
            host.Frame(1.0 / 60);
        }
        EXPECT_FALSE(targetRef);
        EXPECT_EQ(targetRef.Get(), nullptr);
        EXPECT_TRUE(targetRef == nullptr);
        EXPECT_FALSE(interfaceRef);
        // Destroying only the component leaves the object and its Transform alive, so these two
        // references stay set in exactly those cases.
        EXPECT_EQ(static_cast<bool>(objectRef), c.destroyComponentOnly);
        EXPECT_EQ(static_cast<bool>(transformRef), c.destroyComponentOnly);
        if (objectRef) {
            SceneObject::DestroyImmediate(objectRef.Get());
        }
    }
}

TEST_F(RefTest, ReusedSlotDoesNotReviveAnOldReference) {
    SceneObject* first = SceneObject::Create("First");
    Ref<SceneObject> old(first);
    ObjectHandle oldHandle = first->Handle();
    SceneObject::DestroyImmediate(first);
    // Fill freed slots until one is reused with a new generation.
    std::vector<SceneObject*> made;
    bool reused = false;
    for (int i = 0; i < 8 && !reused; ++i) {
        made.push_back(SceneObject::Create("New"));
        // A new object comes with a Transform that has a handle of its own, so either of the two
        // may land in the freed slot. The loop stops after 8 tries, and the assertion then fails
        // rather than letting the checks below pass without any reuse.
        reused = made.back()->Handle().index == oldHandle.index ||
                 made.back()->GetTransform()->Handle().index == oldHandle.index;
    }
    ASSERT_TRUE(reused);
    EXPECT_FALSE(old);
    EXPECT_EQ(Object::Resolve(oldHandle), nullptr);
}

TEST_F(RefTest, ConvertsToBaseAndComparesByTarget) {
    Target* t = SceneObject::Create("O")->AddComponent<Target>();
    Target* other = SceneObject::Create("P")->AddComponent<Target>();
    Ref<Target> a(t);
    Ref<Behaviour> asBase = a;
    Ref<Component> asComponent(asBase);
    EXPECT_EQ(asComponent.Get(), static_cast<Component*>(t));
    EXPECT_TRUE(asBase == Ref<Behaviour>(t));
    EXPECT_FALSE(asBase == Ref<Behaviour>(other));
    EXPECT_TRUE(Ref<Target>() == Ref<Target>(nullptr));

    // Once both are gone, two references to different targets read alike: empty.
    SceneObject::DestroyImmediate(t->GetSceneObject());
    SceneObject::DestroyImmediate(other->GetSceneObject());
    EXPECT_TRUE(Ref<Target>(a) == Ref<Target>());
}

TEST_F(RefTest, InterfaceReferenceFollowsItsOwnerNotThePointer) {
    Target* t = SceneObject::Create("O")->AddComponent<Target>();
    Ref<IDamageable> viaComponent(t, static_cast<IDamageable*>(t));
    // Both references hand out the same pointer but hang on different owners: the component itself
    // and the object that holds it.
    Ref<IDamageable> viaObject(t->GetSceneObject(), static_cast<IDamageable*>(t));
    SceneObject* holder = t->GetSceneObject();
    Ref<IDamageable> none(nullptr, static_cast<IDamageable*>(t));
    EXPECT_FALSE(none) << "without an owner there is nothing to decide the lifetime";
    EXPECT_EQ(viaObject->Hit(), 1);
    SceneObject::DestroyImmediate(holder);
    EXPECT_FALSE(viaComponent);
    EXPECT_FALSE(viaObject);
}

} // namespace
