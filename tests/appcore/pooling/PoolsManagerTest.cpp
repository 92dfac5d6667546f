/*
 * Tests a manager that builds pools from an authored list of templates and hands out clones by the
 * type string a template reports. Each test makes its templates, fills the list on an inactive
 * object and switches it on, at which moment the pools appear as root objects of the active scene.
 * Faulty list entries end up in the log, while asking for a type nobody registered throws. Return
 * and Remove answer false for objects they cannot place.
 */
#include "appcore/pooling/PoolsManager.h"
#include "appcore/pooling/ITypedElement.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/FieldList.h"

#include <gtest/gtest.h>

using namespace AppCore::Pooling;
using Platform::LogLevel;
using Platform::Ref;
using Platform::SceneObject;

namespace {

// Reports whatever type the test gives it, so two templates can claim the same type and a stray
// object can pass for a pooled one.
class Typed final : public Platform::Component, public ITypedElement {
public:
    std::string type;
    std::string TypeAsString() const override { return type; }
    void Reflect(Platform::Fields& f) override { f("type", type); }
};

enum class EnemyKind { Grunt, Brute };

class PoolsManagerTest : public ::testing::Test {
protected:
    ~PoolsManagerTest() override { host.Clear(); }

    // An empty type leaves the Typed component off altogether, which gives a template without a
    // type rather than one with an empty type.
    SceneObject* Template(const std::string& name, const std::string& type) {
        auto* t = SceneObject::CreateWithTransform(name, nullptr, std::make_unique<Platform::Transform>(),
                                                   &host.TemplateScene());
        if (!type.empty()) {
            t->AddComponent<Typed>()->type = type;
        }
        return t;
    }

    // Authors the manager's fields before it wakes, as a scene file would.
    PoolsManager* Manager(std::vector<SceneObject*> templates, int children = 0) {
        SceneObject* object = SceneObject::Create("Pools");
        object->SetActive(false);
        // The children have to be there before the object is switched on, because the manager
        // looks for them when it wakes.
        for (int i = 0; i < children; ++i) {
            SceneObject::Create("Child", object->GetTransform());
        }
        auto* manager = object->AddComponent<PoolsManager>();
        auto fields = Platform::FieldList::Of(*manager);
        auto& list = *static_cast<std::vector<Ref<SceneObject>>*>(fields.Find("_templatesForPooling")->value);
        for (auto* t : templates) {
            list.emplace_back(t);
        }
        object->SetActive(true);
        return manager;
    }

    // Searches the scene rather than asking the manager, so it also finds pools that the manager
    // cannot reach by type.
    std::vector<SceneObject*> PoolObjects() {
        std::vector<SceneObject*> pools;
        for (auto* root : host.ActiveScene().RootObjects()) {
            if (root->Name() == "Pool") {
                pools.push_back(root);
            }
        }
        return pools;
    }

    Platform::LogCapture log;
    Platform::SceneHost host;
};

} // namespace

TEST_F(PoolsManagerTest, OnePoolPerTypedTemplateWithTheDefaultCount) {
    SceneObject* a = Template("A", "A");
    SceneObject* b = Template("B", "B");
    // The null between the two templates is passed over silently; the check for zero errors at the
    // end depends on it.
    PoolsManager* manager = Manager({a, nullptr, b});

    EXPECT_EQ(manager->AvailableTypes(), (std::vector<std::string>{"A", "B"}));
    auto pools = PoolObjects();
    ASSERT_EQ(pools.size(), 2u);
    for (auto* p : pools) {
        EXPECT_EQ(p->GetComponent<Pool>()->CountInactive(), 4);
    }
    EXPECT_EQ(manager->GetTemplate("B"), b);
    SceneObject* clone = manager->Get("A");
    // The four prepared clones are numbered 0 to 3, and the last one made goes out first.
    EXPECT_EQ(clone->Name(), "Pooled_A_3");
    EXPECT_TRUE(manager->Return(clone));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PoolsManagerTest, ChildrenUnderTheManagerDisableItAndBuildNothing) {
    PoolsManager* manager = Manager({Template("A", "A")}, 1);

    EXPECT_FALSE(manager->Enabled());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Remove all children from this game object: Pools"));
    EXPECT_TRUE(manager->AvailableTypes().empty());
    EXPECT_TRUE(PoolObjects().empty());
}

// A type that is already taken is reported with the same message as a missing one. All three
// templates get a pool, but only the first can be reached.
TEST_F(PoolsManagerTest, TakenTypeNameIsReportedAndTheFirstTemplateKeepsServing) {
    SceneObject* first = Template("First", "A");
    PoolsManager* manager = Manager({first, Template("Second", "A"), Template("Untyped", "")});

    EXPECT_TRUE(log.Contains(LogLevel::Error, "No type was found on the template 'Second'."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No type was found on the template 'Untyped'."));
    EXPECT_EQ(manager->AvailableTypes(), std::vector<std::string>{"A"});
    // Searching from position 0 can match only at the very start, so this checks the name's
    // prefix.
    EXPECT_EQ(manager->Get("A")->Name().rfind("Pooled_First_", 0), 0u);
    EXPECT_EQ(PoolObjects().size(), 3u); // the unreachable pools stay in the scene
}

// The same object listed again is caught before a second pool is built, unlike two different
// templates that share a type.
TEST_F(PoolsManagerTest, TemplateListedTwiceIsReportedAsDuplicate) {
    SceneObject* a = Template("A", "A");
    PoolsManager* manager = Manager({a, a});

    EXPECT_TRUE(log.Contains(LogLevel::Error, "Duplicate object 'A' in the templates for pooling."));
    EXPECT_EQ(PoolObjects().size(), 1u);
    EXPECT_EQ(manager->AvailableTypes().size(), 1u);
}

TEST_F(PoolsManagerTest, ReturnAndRemoveAnswerFalseForAnythingTheyCannotPlace) {
    PoolsManager* manager = Manager({Template("A", "A")});
    SceneObject* untyped = SceneObject::Create("Untyped");
    SceneObject* unknownType = SceneObject::Create("Unknown");
    unknownType->AddComponent<Typed>()->type = "Z";
    SceneObject* lookalike = SceneObject::Create("Lookalike");
    lookalike->AddComponent<Typed>()->type = "A";

    // In turn: no object, no type, a type without a pool, and a known type on an object that the
    // pool never made. The cast gives the list a single element type.
    for (SceneObject* o : {static_cast<SceneObject*>(nullptr), untyped, unknownType, lookalike}) {
        EXPECT_FALSE(manager->Return(o)) << (o ? o->Name() : "null");
        EXPECT_FALSE(manager->Remove(o)) << (o ? o->Name() : "null");
    }
    // A real clone is accepted, which shows that the refusals above were due to the objects.
    SceneObject* clone = manager->Get("A");
    EXPECT_TRUE(manager->Remove(clone));
}

// Lookups by type throw for an unknown name, whereas Return and Remove answer false.
TEST_F(PoolsManagerTest, UnregisteredTypeIsTheCallersError) {
    PoolsManager* manager = Manager({Template("A", "A")});
    EXPECT_THROW(manager->Get("Missing"), std::out_of_range);
    EXPECT_THROW(manager->GetTemplate("Missing"), std::out_of_range);
}

TEST_F(PoolsManagerTest, EnumerationTypesAreLookedUpByTheirNumberWithoutNames) {
    PoolsManager* manager = Manager({Template("Brute", "1")});
    // Brute is the second enumerator, so its number is 1, matching the template's type "1". The
    // extra parentheses keep the macro from splitting its arguments at the template's comma.
    EXPECT_NE((manager->Get<Typed, EnemyKind>(EnemyKind::Brute)), nullptr);
}

// One clone is out from each of two pools, so stopping after the first pool would leave one
// active.
TEST_F(PoolsManagerTest, ReturnAllTakesBackFromEveryPool) {
    PoolsManager* manager = Manager({Template("A", "A"), Template("B", "B")});
    SceneObject* a = manager->Get("A");
    SceneObject* b = manager->Get("B");
    manager->ReturnAll();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
}
