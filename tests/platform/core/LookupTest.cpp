/*
 * Checks component and name lookups against one small tree that is built anew before each test.
 * Found components are turned into the names of their objects, so a result reads as the order of
 * the walk, and an object with two matches appears twice. The tree holds both an inactive branch
 * and a disabled behaviour, because lookups treat the two differently.
 */
#include "HookJournal.h"

#include <gtest/gtest.h>

using namespace Platform;
using CoreTest::HostFixture;

namespace {

// Shows that a lookup can ask for an interface that is not itself a component. The virtual
// destructor makes it polymorphic, which the dynamic_cast in Names needs.
class IMarked {
public:
    virtual ~IMarked() = default;
};

class Marker : public Behaviour, public IMarked {};
// Also matches a search for Marker, which is why B counts twice there.
class OtherMarker : public Marker {};

class LookupTest : public ::testing::Test, public HostFixture {
protected:
    // R[A, B[C (inactive)[D]], E]; every object has a Marker, B a second one (an
    // OtherMarker) and E's Marker is disabled.
    void SetUp() override {
        // Parents must come before their children here, since each step reads its parent's object
        // from the map.
        for (const char* name : {"R", "A", "B", "C", "D", "E"}) {
            Transform* parent = nullptr;
            std::string n = name;
            if (n == "A" || n == "B" || n == "E") {
                parent = objects["R"]->GetTransform();
            } else if (n == "C") {
                parent = objects["B"]->GetTransform();
            } else if (n == "D") {
                parent = objects["C"]->GetTransform();
            }
            objects[n] = SceneObject::Create(n, parent);
            objects[n]->AddComponent<Marker>();
        }
        objects["B"]->AddComponent<OtherMarker>();
        // D keeps its own switch on but becomes inactive in the hierarchy along with C.
        objects["C"]->SetActive(false);
        objects["E"]->GetComponent<Marker>()->SetEnabled(false);
    }

    template <class T> std::vector<std::string> Names(const std::vector<T*>& found) {
        std::vector<std::string> out;
        for (T* c : found) {
            // T may be an interface without Name, so the cast goes across to the Component part of
            // the same object.
            out.push_back(dynamic_cast<Component*>(c)->Name());
        }
        return out;
    }
    std::map<std::string, SceneObject*> objects;
};

using Names_ = std::vector<std::string>;

TEST_F(LookupTest, DescendantsInHierarchyOrderWithOrWithoutInactiveOnes) {
    SceneObject* r = objects["R"];
    EXPECT_EQ(Names(r->GetComponentsInChildren<Marker>()), (Names_{"R", "A", "B", "B", "E"}))
        << "inactive objects are left out; disabled behaviours are not";
    EXPECT_EQ(Names(r->GetComponentsInChildren<Marker>(true)), (Names_{"R", "A", "B", "B", "C", "D", "E"}));
    EXPECT_EQ(Names(r->GetComponentsInChildren<OtherMarker>(true)), (Names_{"B"}));
    EXPECT_EQ(Names(r->GetComponentsInChildren<IMarked>()), (Names_{"R", "A", "B", "B", "E"}));

    // The walk follows sibling order, not creation order: E was made last but now comes right
    // after R.
    objects["E"]->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(Names(r->GetComponentsInChildren<Marker>()), (Names_{"R", "E", "A", "B", "B"}));
}

TEST_F(LookupTest, FirstMatchOnTheObjectItsDescendantsOrItsAncestors) {
    EXPECT_EQ(objects["R"]->GetComponentInChildren<OtherMarker>(), objects["B"]->GetComponent<OtherMarker>());
    EXPECT_EQ(objects["B"]->GetComponent<Marker>(), objects["B"]->GetComponents<Marker>()[0]);
    EXPECT_EQ(objects["B"]->GetComponents<Marker>().size(), 2u);

    auto* d = objects["D"];
    EXPECT_EQ(d->GetComponentInChildren<Marker>(), nullptr) << "D is inactive in the hierarchy";
    EXPECT_EQ(d->GetComponentInChildren<Marker>(true), d->GetComponent<Marker>());
    // The upward search passes the inactive C and reaches B without the flag that the downward
    // search from D needs.
    EXPECT_EQ(d->GetComponentInParent<OtherMarker>(), objects["B"]->GetComponent<OtherMarker>());
    EXPECT_EQ(objects["A"]->GetComponentInParent<OtherMarker>(), nullptr);
    // The same search started from a component; C and D supply the two matches.
    EXPECT_EQ(objects["C"]->GetComponent<Marker>()->GetComponentsInChildren<Marker>(true).size(), 2u);
}

TEST_F(LookupTest, FindByNameSeesOnlyActiveObjects) {
    EXPECT_EQ(SceneObject::Find("E"), objects["E"]);
    EXPECT_EQ(SceneObject::Find("D"), nullptr);
    EXPECT_EQ(SceneObject::Find("Nobody"), nullptr);
    SceneObject::DontDestroyOnLoad(objects["R"]);
    EXPECT_EQ(SceneObject::Find("A"), objects["A"]) << "objects that survive loads are found too";
}

} // namespace
