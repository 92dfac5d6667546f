/*
 * Tests a pool that clones a template object, hands the clones out active and takes them back
 * inactive. Most tests build the pool in code from a template in the host's template scene, then
 * follow clones between the idle and the handed-out side through counts, names and events. A Probe
 * on the template ends up on each clone and records when the pool called it relative to the switch
 * on or off. Destruction through the pool takes effect with a frame, so tests that look for it run
 * one first. A few tests set the pool's authored fields by name instead, as content would.
 */
#include "appcore/pooling/Pool.h"
#include "appcore/pooling/PoolableElement.h"
#include "appcore/pooling/PoolingTypes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/FieldList.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace AppCore::Pooling;
using Platform::Ref;
using Platform::SceneObject;

namespace {

// Records what the pool told it and whether the clone was already active then.
class Probe final : public Platform::Behaviour, public IPoolControl {
public:
    void CallOnActivated() override {
        ++activated;
        activeWhenActivated = IsActiveAndEnabled();
    }
    void CallOnDeactivated() override {
        ++deactivated;
        activeWhenDeactivated = GetSceneObject()->ActiveInHierarchy();
    }
    int activated = 0;
    int deactivated = 0;
    // Both flags start at the opposite of what the tests expect, so a callback that is never made
    // fails the check just like one made before the switch.
    bool activeWhenActivated = false;
    bool activeWhenDeactivated = true;
};

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        // The template lives apart from the active scene, so it can carry a Probe without taking
        // part in the test as a live object.
        templateObject = SceneObject::CreateWithTransform(
            "AudioStream_Prefab", nullptr, std::make_unique<Platform::Transform>(), &host.TemplateScene());
        templateObject->AddComponent<Probe>();
    }
    ~PoolTest() override { host.Clear(); }

    // Keeps the order of the children, so a comparison covers their numbering as well as how many
    // there are.
    static std::vector<std::string> ChildNames(const Pool& pool) {
        std::vector<std::string> names;
        for (auto* child : pool.GetTransform()->Children()) {
            names.push_back(child->GetSceneObject()->Name());
        }
        return names;
    }

    // Declared before the host, so it is built first and destroyed last and can catch messages
    // throughout the host's life.
    Platform::LogCapture log;
    Platform::SceneHost host;
    SceneObject* templateObject = nullptr;
};

} // namespace

// A clone's name is "Pooled_", the template's name and a number counted from 0, so ten clones end
// in _0 to _9.
TEST_F(PoolTest, CreateMakesIdleNumberedChildrenThatKnowTheirPool) {
    Pool* pool = Pool::Create(templateObject, 10, "Pool_AudioStreams");

    EXPECT_EQ(pool->GetSceneObject()->Name(), "Pool_AudioStreams");
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) {
        expected.push_back("Pooled_AudioStream_Prefab_" + std::to_string(i));
    }
    EXPECT_EQ(ChildNames(*pool), expected);
    for (auto* child : pool->GetTransform()->Children()) {
        SceneObject* clone = child->GetSceneObject();
        EXPECT_FALSE(clone->ActiveSelf());
        ASSERT_NE(clone->GetComponent<PoolableElement>(), nullptr);
        // The cast compares both sides as interface pointers, since the pool's IPool part need not
        // share the address of the Pool object.
        EXPECT_EQ(clone->GetComponent<PoolableElement>()->Pool(), static_cast<IPool*>(pool));
        // Filling the pool is not a hand-out, so no clone may have been told that it was
        // activated.
        EXPECT_EQ(clone->GetComponent<Probe>()->activated, 0);
    }
    EXPECT_EQ(pool->CountInactive(), 10);
}

TEST_F(PoolTest, GetWithoutIdleCloneMakesTheNextNumberActiveAndTellsItOnce) {
    Pool* pool = Pool::Create(templateObject, 2, "Pool");
    // These two calls use up clones 0 and 1, so the next one has to be made on demand and gets
    // number 2.
    pool->Get();
    pool->Get();

    SceneObject* fresh = pool->Get();

    EXPECT_EQ(fresh->Name(), "Pooled_AudioStream_Prefab_2");
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    auto* probe = fresh->GetComponent<Probe>();
    EXPECT_EQ(probe->activated, 1);
    EXPECT_TRUE(probe->activeWhenActivated);
    EXPECT_EQ(pool->CountAll(), 3);
    EXPECT_EQ(pool->CountActive(), 3);
}

// The handlers are subscribed after the first Get, so the counts cover one Return and one further
// Get only.
TEST_F(PoolTest, ElementEventsFollowHandOutAndTakeBackAfterTheCloneSwitched) {
    Pool* pool = Pool::Create(templateObject, 1, "Pool");
    SceneObject* clone = pool->Get();
    auto* element = clone->GetComponent<PoolableElement>();
    int activated = 0;
    int deactivated = 0;
    element->OnActivatedEvent().Subscribe([&] { ++activated; });
    element->OnDeactivatedEvent().Subscribe([&] {
        ++deactivated;
        // Checked inside the handler, because the rule is that the clone is already off when the
        // event is raised.
        EXPECT_FALSE(clone->ActiveInHierarchy());
    });

    EXPECT_TRUE(element->Return());
    // The clone just returned is the only idle one, so it must come back, and the typed Get
    // answers with its component.
    EXPECT_EQ(pool->Get<Probe>(), clone->GetComponent<Probe>());

    EXPECT_EQ(activated, 1);
    EXPECT_EQ(deactivated, 1);
    EXPECT_FALSE(clone->GetComponent<Probe>()->activeWhenDeactivated);
}

// Idle clones are reused last in, first out: a then b go back, so b then a come out. The total
// stays at 2 because neither Get needs a new clone.
TEST_F(PoolTest, MostRecentlyReturnedGoesOutFirst) {
    Pool* pool = Pool::Create(templateObject, 0, "Pool");
    SceneObject* a = pool->Get();
    SceneObject* b = pool->Get();
    pool->Return(a);
    pool->Return(b);

    EXPECT_EQ(pool->Get(), b);
    EXPECT_EQ(pool->Get(), a);
    EXPECT_EQ(pool->CountAll(), 2);
}

TEST_F(PoolTest, ReturnOnlyTakesBackWhatIsHandedOut) {
    Pool* pool = Pool::Create(templateObject, 1, "Pool");
    Pool* other = Pool::Create(templateObject, 0, "Other");
    SceneObject* handedOut = pool->Get();
    // Comes from a third pool, as the only clone of the pool under test is already out.
    SceneObject* idle =
        Pool::Create(templateObject, 1, "Third")->GetTransform()->Children()[0]->GetSceneObject();
    SceneObject* foreign = other->Get();
    SceneObject* stranger = SceneObject::Create("Stranger");

    struct Case {
        const char* label;
        SceneObject* object;
        bool expected;
    };
    // The order matters: the first entry takes the clone back, which is what makes the second
    // entry a repeated return.
    for (const Case& c : {Case{"handed out", handedOut, true}, Case{"same twice", handedOut, false},
                          Case{"idle", idle, false}, Case{"other pool's", foreign, false},
                          Case{"not pooled", stranger, false}, Case{"null", nullptr, false}}) {
        EXPECT_EQ(pool->Return(c.object), c.expected) << c.label;
    }
    EXPECT_EQ(pool->CountInactive(), 1);
    EXPECT_EQ(pool->CountActive(), 0);
    // A refused return must leave the object alone: the other pool's clone stays active, and the
    // repeated return tells the Probe nothing more.
    EXPECT_TRUE(foreign->ActiveSelf());
    EXPECT_EQ(handedOut->GetComponent<Probe>()->deactivated, 1);
}

TEST_F(PoolTest, RemoveOfAHandedOutCloneTakesItBackThenDestroysIt) {
    Pool* pool = Pool::Create(templateObject, 3, "Pool");
    SceneObject* clone = pool->Get();
    int deactivated = 0;
    clone->GetComponent<PoolableElement>()->OnDeactivatedEvent().Subscribe([&] { ++deactivated; });
    // The Ref turns false once its object is destroyed, so it can be tested after the frame, when
    // the raw pointer may no longer be used.
    Ref<SceneObject> ref(clone);

    EXPECT_TRUE(pool->Remove(clone));
    // Asked before the frame runs, so the refusal comes from the pool having let go of the clone
    // already.
    EXPECT_FALSE(pool->Remove(clone));
    EXPECT_FALSE(pool->Remove(SceneObject::Create("Stranger")));
    host.Frame(1.0 / 60);

    EXPECT_EQ(deactivated, 1);
    EXPECT_FALSE(ref);
    // Of three clones one was removed, which leaves two, both idle.
    EXPECT_EQ(pool->CountAll(), 2);
    EXPECT_EQ(pool->CountInactive(), 2);
    EXPECT_EQ(pool->CountActive(), 0);
}

TEST_F(PoolTest, ReturnAllAndRemoveAllEmptyTheirLists) {
    Pool* pool = Pool::Create(templateObject, 1, "Pool");
    // One clone was prepared and two are made on demand, so ReturnAll should leave three idle.
    std::vector<SceneObject*> out{pool->Get(), pool->Get(), pool->Get()};

    pool->ReturnAll();
    EXPECT_EQ(pool->CountActive(), 0);
    EXPECT_EQ(pool->CountInactive(), 3);
    for (auto* o : out) {
        EXPECT_FALSE(o->ActiveSelf());
    }

    // One clone is out and two are idle here, so RemoveAll has both kinds to clear.
    pool->Get();
    pool->RemoveAll();
    host.Frame(1.0 / 60);
    EXPECT_EQ(pool->CountAll(), 0);
    EXPECT_TRUE(pool->GetTransform()->Children().empty());
}

// The pool is not told of this destruction. Get must pass over the dead entry and make a clone,
// and the total must be 1, not 2.
TEST_F(PoolTest, IdleCloneDestroyedElsewhereIsForgottenAndReuseGoesOn) {
    Pool* pool = Pool::Create(templateObject, 1, "Pool");
    SceneObject::DestroyImmediate(pool->GetTransform()->Children()[0]->GetSceneObject());

    SceneObject* replacement = pool->Get();
    ASSERT_NE(replacement, nullptr);
    pool->Return(replacement);

    EXPECT_EQ(pool->Get(), replacement);
    EXPECT_EQ(pool->CountAll(), 1);
}

TEST_F(PoolTest, AuthoredPoolFillsItselfWhenItWakes) {
    SceneObject* object = SceneObject::Create("AuthoredPool");
    // The object is off before the pool is added, so the pool wakes only after its fields are set
    // and can fill itself from them.
    object->SetActive(false);
    Pool* pool = object->AddComponent<Pool>();
    // Each field value is an untyped pointer, so the casts below must name exactly the type the
    // field was declared with.
    auto fields = Platform::FieldList::Of(*pool);
    *static_cast<Ref<SceneObject>*>(fields.Find("_template")->value) = templateObject;
    *static_cast<int*>(fields.Find("_initialCount")->value) = 4;

    object->SetActive(true);

    EXPECT_EQ(pool->CountInactive(), 4);
    EXPECT_EQ(pool->Template(), templateObject);
}

// Creating a pool with a null template succeeds; the error shows when a clone is asked for, with
// null as the answer.
TEST_F(PoolTest, PoolWithoutTemplateReportsItInsteadOfCrashing) {
    Pool* pool = Pool::Create(nullptr, 0, "Empty");
    EXPECT_EQ(pool->Get(), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Pool 'Empty' has no template to clone."));
}

TEST_F(PoolTest, ContentCanNameThePoolingTypesAndCallReturnAll) {
    AppCore::Pooling::PoolingTypes::Register();
    for (const char* name : {"Pool", "PoolableElement", "PoolsManager"}) {
        EXPECT_NE(Platform::TypeRegistry::Find(name), nullptr) << name;
    }
    Pool* pool = Pool::Create(templateObject, 0, "Pool");
    pool->Get();
    // The method is found by type and method name and then called with the pool and an empty
    // argument list.
    const auto* returnAll = Platform::TypeRegistry::FindMethod("Pool", "ReturnAll");
    ASSERT_NE(returnAll, nullptr);
    (*returnAll)(*pool, {});
    EXPECT_EQ(pool->CountActive(), 0);
}

// Authored as {"name": "P", "components": [{"type": "Pool", "_template": "@P", "_initialCount": 1}]}
// or with the template one level up: every clone would carry a pool that fills itself again.
TEST_F(PoolTest, ATemplateThatContainsThePoolIsRefused) {
    const struct {
        const char* name;
        bool templateIsParent;
    } cases[] = {{"the pool's own object", false}, {"an ancestor of the pool", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, messages of the first case would still be there when the second is
        // checked.
        log.Clear();
        SceneObject* outer = SceneObject::Create("Outer");
        SceneObject* object = SceneObject::Create("P", outer->GetTransform());
        object->SetActive(false);
        Pool* pool = object->AddComponent<Pool>();
        auto fields = Platform::FieldList::Of(*pool);
        *static_cast<Ref<SceneObject>*>(fields.Find("_template")->value) =
            c.templateIsParent ? outer : object;
        *static_cast<int*>(fields.Find("_initialCount")->value) = 1;

        // Waking with an initial count of 1 makes the pool try to fill itself, and the Get below
        // tries again; neither may add a child.
        object->SetActive(true);
        EXPECT_EQ(pool->Get(), nullptr);

        EXPECT_EQ(pool->CountAll(), 0);
        EXPECT_EQ(object->GetTransform()->ChildCount(), 0);
        std::string expected = std::string("Pool 'P': the template '") +
                               (c.templateIsParent ? "Outer" : "P") +
                               "' contains the pool itself; no clone is made.";
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, expected));
    }
}

namespace {
// A read context for plain values: it ignores object references and answers null for assets, which
// is enough to read a number.
class FieldsOnly : public Platform::ReadContext {
public:
    void DeferReference(const std::string&, std::function<bool(SceneObject*)>) override {}
    std::shared_ptr<Platform::Asset> LoadAsset(std::type_index, const std::string&) override {
        return nullptr;
    }
};
} // namespace

// The limit applies when the field is read from content, so the value goes through the entry's
// read operation instead of being assigned. Two billion still fits a 32-bit int, so it is the
// limit that cuts it and not an overflow.
TEST_F(PoolTest, AnAuthoredInitialCountIsCutToItsLimit) {
    Pool* pool = Pool::Create(templateObject, 0, "Pool");
    auto fields = Platform::FieldList::Of(*pool);
    const auto* entry = fields.Find("_initialCount");
    FieldsOnly context;
    entry->ops->read(entry->value, nlohmann::json(2000000000), context);
    EXPECT_EQ(*static_cast<int*>(entry->value), Pool::MaxInitialCount);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
}
