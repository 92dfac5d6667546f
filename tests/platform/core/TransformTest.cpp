/*
 * Builds small hierarchies of transforms and checks their world values, parenting, child order and
 * the counters Version and Departures. MakeAt creates the nodes from local values, and tables of
 * cases feed the parameterised tests. Writes are judged against an independent result: batched
 * poses against a twin tree written one call at a time, and write sequences against matrices
 * multiplied afresh from the local values. Since world values may be cached, the order of reads
 * and writes within a test is part of what it checks.
 */
#include "HookJournal.h"

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/math/Rotation.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace Platform;
using CoreTest::HostFixture;

namespace {

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    // The tolerance is an absolute distance between the two points, not a share of their length,
    // so it is meant for the small coordinates used here.
    if (glm::length(actual - expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected,
                                        float degrees = 0.01f) {
    // The dot product of two unit quaternions is the cosine of half the angle between them: 0.7071
    // gives 45 degrees, doubled to 90. The absolute value is needed because q and -q are the same
    // rotation. The cap at 1 keeps a rounding error from turning acos into NaN, which would fail
    // the comparison.
    float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(actual, expected)))));
    if (angle <= degrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << glm::to_string(actual) << " is " << angle << " degrees from " << glm::to_string(expected);
}

// The defaults form the identity pose, so the tables can leave out trailing members: {{10, 0, -2}}
// is a position without rotation at full size. Scale has to default to 1, since zero would
// collapse the node and its children.
struct Pose {
    glm::vec3 position{0};
    glm::vec3 euler{0};
    glm::vec3 scale{1};
};

struct ChainCase {
    const char* name;
    Pose parent;
    Pose child;
    // World values expected for the child, worked out by hand from the two local poses.
    glm::vec3 worldPosition;
    glm::vec3 worldForward;
};

class TransformChainTest : public ::testing::TestWithParam<ChainCase>, public HostFixture {};

// The values are written after the parent is set, so the pose is relative to the parent. For a
// node without a parent it is the world pose as well.
Transform* MakeAt(const std::string& name, const Pose& pose, Transform* parent = nullptr) {
    Transform* t = SceneObject::Create(name, parent)->GetTransform();
    t->SetLocalPosition(pose.position);
    t->SetLocalEulerAngles(pose.euler);
    t->SetLocalScale(pose.scale);
    return t;
}

TEST_P(TransformChainTest, WorldPoseFollowsTheParentAndRoundTrips) {
    const ChainCase& c = GetParam();
    Transform* parent = MakeAt("Parent", c.parent);
    Transform* child = MakeAt("Child", c.child, parent);
    EXPECT_TRUE(Near(child->Position(), c.worldPosition));
    EXPECT_TRUE(Near(child->Forward(), c.worldForward));
    // A child's own rotation and scale do not affect where its origin lies, so mapping its local
    // position through the parent must give its world position, and the inverse must lead back.
    EXPECT_TRUE(Near(parent->TransformPoint(c.child.position), c.worldPosition));
    EXPECT_TRUE(Near(parent->InverseTransformPoint(c.worldPosition), c.child.position));

    // Setting the world values back reproduces the same local ones.
    glm::vec3 world = child->Position();
    glm::quat rotation = child->Rotation();
    // Overwrites the local values first. Otherwise a SetPositionAndRotation that did nothing would
    // pass the checks below with the old values.
    child->SetLocalPosition(glm::vec3(9, 9, 9));
    child->SetLocalRotation(Rotation::Euler(10, 20, 30));
    child->SetPositionAndRotation(world, rotation);
    EXPECT_TRUE(Near(child->LocalPosition(), c.child.position));
    EXPECT_TRUE(SameRotation(child->LocalRotation(), Rotation::Euler(c.child.euler)));

    // Moving the parent carries the child along.
    parent->SetPosition(parent->Position() + glm::vec3(0, 5, 0));
    EXPECT_TRUE(Near(child->Position(), c.worldPosition + glm::vec3(0, 5, 0)));
}

// For the scaled parent, the offset (0, 0, 1) is doubled to (0, 0, 2), turned by the 90 degree yaw
// to (2, 0, 0) and moved by the parent's position to (3, 0, 0). Scale comes first, then rotation,
// then translation. In the last case the two yaws add up to 180 degrees, so forward becomes (0, 0,
// -1).
INSTANTIATE_TEST_SUITE_P(
    Chains, TransformChainTest,
    ::testing::Values(
        ChainCase{"Identity", {}, {{1, 2, 3}}, {1, 2, 3}, {0, 0, 1}},
        ChainCase{"ParentMoved", {{10, 0, -2}}, {{1, 2, 3}}, {11, 2, 1}, {0, 0, 1}},
        ChainCase{
            "ParentYawedTurnsForwardIntoRight", {{1, 0, 0}, {0, 90, 0}}, {{0, 0, 1}}, {2, 0, 0}, {1, 0, 0}},
        ChainCase{"ParentScaledStretchesTheOffset",
                  {{1, 0, 0}, {0, 90, 0}, {2, 2, 2}},
                  {{0, 0, 1}},
                  {3, 0, 0},
                  {1, 0, 0}},
        ChainCase{"NonUniformScaleOnTheParentAxes", {{}, {}, {1, 3, 1}}, {{1, 1, 1}}, {1, 3, 1}, {0, 0, 1}},
        ChainCase{"ChildPitchedDownLooksDown",
                  {{0, 1, 0}, {0, 180, 0}},
                  {{0, 0, 2}, {90, 0, 0}},
                  {0, 1, -2},
                  {0, -1, 0}},
        ChainCase{"BothRotated", {{}, {0, 90, 0}}, {{}, {0, 90, 0}}, {0, 0, 0}, {0, 0, -1}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class TransformTest : public ::testing::Test, public HostFixture {};

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    for (bool keepWorld : {true, false}) {
        SCOPED_TRACE(keepWorld ? "keeping world pose" : "keeping local pose");
        Transform* parent = MakeAt("Parent", {{5, 0, 0}, {0, 90, 0}, {2, 2, 2}});
        Transform* child = MakeAt("Child", {{1, 2, 3}, {0, 30, 0}, {1, 1, 1}});
        glm::vec3 worldBefore = child->Position();
        glm::quat rotationBefore = child->Rotation();

        child->SetParent(parent, keepWorld);
        EXPECT_EQ(child->Parent(), parent);
        if (keepWorld) {
            EXPECT_TRUE(Near(child->Position(), worldBefore));
            EXPECT_TRUE(SameRotation(child->Rotation(), rotationBefore));
            EXPECT_TRUE(Near(child->LossyScale(), glm::vec3(1)));
            // The parent is scaled by 2, so keeping a world scale of 1 requires a local scale of
            // 0.5.
            EXPECT_TRUE(Near(child->LocalScale(), glm::vec3(0.5f)));
        } else {
            EXPECT_TRUE(Near(child->LocalPosition(), glm::vec3(1, 2, 3)));
            // Here the local values stay and the node jumps: (1, 2, 3) doubles to (2, 4, 6), turns
            // by 90 degrees to (6, 4, -2) and ends at (11, 4, -2).
            EXPECT_TRUE(Near(child->Position(), parent->TransformPoint(glm::vec3(1, 2, 3))));
        }

        // Back to the top of the scene, keeping where it is in the world.
        glm::vec3 world = child->Position();
        // The omitted second argument means keeping the world pose. With no parent left, local and
        // world position must then agree.
        child->SetParent(nullptr);
        EXPECT_EQ(child->Parent(), nullptr);
        EXPECT_TRUE(Near(child->Position(), world));
        EXPECT_TRUE(Near(child->LocalPosition(), world));
        // Empties the scene so that the second round does not start with the nodes of the first.
        host.Clear();
    }
}

TEST_F(TransformTest, CannotBecomeAChildOfItsOwnDescendant) {
    LogCapture capture;
    Transform* a = MakeAt("A", {});
    Transform* b = MakeAt("B", {}, a);
    Transform* c = MakeAt("C", {}, b);
    // The request would close a loop, A under C under B under A, and walking up the parents would
    // then not end. It has to be refused as a whole, leaving both existing links as they were and
    // logging an error.
    a->SetParent(c);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(c->Parent(), b);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "'A' cannot be placed under its own descendant 'C'."));
    a->SetParent(a);
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesAndBack) {
    Transform* sleeping = SceneObject::Create("Sleeping")->GetTransform();
    sleeping->GetSceneObject()->SetActive(false);
    auto* probe = SceneObject::Create("Mover")->AddComponent<CoreTest::Probe>();
    // Drops what was recorded while the object was created, so the last check sees only the hooks
    // caused by the two changes of parent.
    journal.Take();
    probe->GetTransform()->SetParent(sleeping);
    EXPECT_FALSE(probe->GetSceneObject()->ActiveInHierarchy());
    probe->GetTransform()->SetParent(nullptr);
    EXPECT_TRUE(probe->GetSceneObject()->ActiveInHierarchy());
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"Mover.OnDisable", "Mover.OnEnable"}));
}

TEST_F(TransformTest, DirectionsFollowTheRotation) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward, right, up;
    };
    Transform* t = MakeAt("T", {});
    // The rows fix the sign conventions: a positive yaw turns forward (+z) towards +x, a positive
    // pitch turns it down, and a positive roll lifts right (+x) towards up. The one transform is
    // reused, so SetEulerAngles must replace the rotation and not add to it.
    for (const Case& c : {Case{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                          Case{{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                          Case{{0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          Case{{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          Case{{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}}) {
        SCOPED_TRACE(glm::to_string(c.euler));
        t->SetEulerAngles(c.euler);
        EXPECT_TRUE(Near(t->Forward(), c.forward));
        EXPECT_TRUE(Near(t->Right(), c.right));
        EXPECT_TRUE(Near(t->Up(), c.up));
    }
    // A direction of length 3 has to give the same result as a unit vector.
    t->SetForward(glm::vec3(0, 0, -3));
    EXPECT_TRUE(Near(t->Forward(), glm::vec3(0, 0, -1)));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
    // The turned parent means that the world direction has to be converted into a local rotation;
    // a LookAt that wrote the world rotation straight into the local one would be 45 degrees off.
    Transform* parent = MakeAt("Parent", {{0, 0, 0}, {0, 45, 0}});
    Transform* eye = MakeAt("Eye", {{1, 1, 1}}, parent);
    Transform* target = MakeAt("Target", {{4, 5, -6}});
    eye->LookAt(*target);
    glm::vec3 toTarget = glm::normalize(target->Position() - eye->Position());
    EXPECT_TRUE(Near(eye->Forward(), toTarget));
    EXPECT_NEAR(glm::dot(eye->Right(), glm::vec3(0, 1, 0)), 0.0f, 1e-5f) << "no roll";
    // A level right vector also fits an eye that hangs upside down, so the sign of up has to be
    // checked too.
    EXPECT_GT(eye->Up().y, 0.0f);

    glm::quat before = eye->Rotation();
    // The direction to its own position has length zero and cannot be normalised, so the rotation
    // must be left alone instead of turning into NaN.
    eye->LookAt(eye->Position());
    EXPECT_TRUE(SameRotation(eye->Rotation(), before)) << "looking at its own position changes nothing";
}

TEST_F(TransformTest, DirectionsIgnoreScaleVectorsDoNot) {
    // Three different scale factors show which axis is used. Forward (0, 0, 1) turns into (1, 0,
    // 0) as a direction, grows by the z factor to (4, 0, 0) as a vector, and as a point also gains
    // the position, giving (14, 0, 0).
    Transform* t = MakeAt("T", {{10, 0, 0}, {0, 90, 0}, {2, 3, 4}});
    EXPECT_TRUE(Near(t->TransformDirection(glm::vec3(0, 0, 1)), glm::vec3(1, 0, 0)));
    EXPECT_TRUE(Near(t->TransformVector(glm::vec3(0, 0, 1)), glm::vec3(4, 0, 0)));
    EXPECT_TRUE(Near(t->TransformPoint(glm::vec3(0, 0, 1)), glm::vec3(14, 0, 0)));
    EXPECT_TRUE(Near(t->InverseTransformPoint(glm::vec3(14, 0, 0)), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(Near(t->InverseTransformDirection(glm::vec3(1, 0, 0)), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(Near(t->InverseTransformVector(glm::vec3(4, 0, 0)), glm::vec3(0, 0, 1)));
}

TEST_F(TransformTest, TranslateAndRotateInSelfAndWorldSpace) {
    Transform* t = MakeAt("T", {{0, 0, 0}, {0, 90, 0}});
    // Without a space argument the offset follows the transform's own axes, so 2 along its forward
    // becomes +x after the yaw. The world variant below adds the offset as it stands.
    t->Translate(glm::vec3(0, 0, 2));
    EXPECT_TRUE(Near(t->Position(), glm::vec3(2, 0, 0)));
    t->Translate(glm::vec3(0, 0, 2), Transform::Space::World);
    EXPECT_TRUE(Near(t->Position(), glm::vec3(2, 0, 2)));

    t->SetEulerAngles(glm::vec3(0, 90, 0));
    t->Rotate(glm::vec3(90, 0, 0)); // pitch about its own right (world -z)
    EXPECT_TRUE(Near(t->Forward(), glm::vec3(0, -1, 0)));
    t->SetEulerAngles(glm::vec3(0, 90, 0));
    // Forward lies on the axis of rotation and stays at (1, 0, 0), so only up can show that the
    // turn happened.
    t->Rotate(glm::vec3(1, 0, 0), 90, Transform::Space::World); // about world x
    EXPECT_TRUE(Near(t->Forward(), glm::vec3(1, 0, 0)));
    EXPECT_TRUE(Near(t->Up(), glm::vec3(0, 0, 1)));

    t->SetPosition(glm::vec3(1, 0, 0));
    t->SetRotation(Rotation::Identity());
    // Both the position and the orientation turn about the pivot: (1, 0, 0) swings to (0, 0, -1),
    // and forward turns from +z to +x.
    t->RotateAround(glm::vec3(0), glm::vec3(0, 1, 0), 90);
    EXPECT_TRUE(Near(t->Position(), glm::vec3(0, 0, -1)));
    EXPECT_TRUE(Near(t->Forward(), glm::vec3(1, 0, 0)));
}

TEST_F(TransformTest, VersionMovesWithTheTransformAndItsAncestorsOnly) {
    Transform* parent = MakeAt("Parent", {});
    Transform* child = MakeAt("Child", {}, parent);
    Transform* grandchild = MakeAt("Grandchild", {}, child);
    Transform* other = MakeAt("Other", {});
    // Only equality with these values is tested, so the counter may advance by whatever amount it
    // likes.
    uint64_t p = parent->Version(), c = child->Version(), g = grandchild->Version(), o = other->Version();
    parent->SetLocalPosition(glm::vec3(1, 0, 0));
    EXPECT_NE(parent->Version(), p);
    EXPECT_NE(child->Version(), c);
    EXPECT_NE(grandchild->Version(), g);
    EXPECT_EQ(other->Version(), o);

    p = parent->Version();
    c = child->Version();
    g = grandchild->Version();
    // A write reaches downwards only: the parents' world poses do not depend on the grandchild,
    // and so their versions must hold.
    grandchild->SetLocalScale(glm::vec3(2));
    EXPECT_EQ(parent->Version(), p);
    EXPECT_EQ(child->Version(), c);
    EXPECT_NE(grandchild->Version(), g);

    // Twice in a row, without reading the world pose in between, still moves it.
    g = grandchild->Version();
    parent->SetLocalPosition(glm::vec3(2, 0, 0));
    uint64_t once = grandchild->Version();
    // The subtree is already marked as out of date from the first write. Skipping it for that
    // reason would leave the version at its value from there, and someone who had compared it in
    // between would miss this move.
    parent->SetLocalPosition(glm::vec3(3, 0, 0));
    EXPECT_NE(once, g);
    EXPECT_NE(grandchild->Version(), once);
    EXPECT_TRUE(Near(grandchild->Position(), glm::vec3(3, 0, 0)));
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndAreFoundByPath) {
    Transform* root = MakeAt("Root", {});
    Transform* body = MakeAt("Body", {}, root);
    Transform* a = MakeAt("A", {}, root);
    Transform* center = MakeAt("Center", {}, body);
    EXPECT_EQ(root->Find("Body/Center"), center);
    EXPECT_EQ(root->Find("Body/Missing"), nullptr);
    EXPECT_EQ(root->Find("A"), a);
    EXPECT_EQ(root->GetChild(0), body);
    // With two children the valid indices are 0 and 1; one past the end gives null, just like a
    // path that leads nowhere.
    EXPECT_EQ(root->GetChild(2), nullptr);
    a->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), a);
    EXPECT_EQ(body->SiblingIndex(), 1);
    body->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), body);
    EXPECT_EQ(center->Root(), root);
    EXPECT_TRUE(center->IsChildOf(*root));
    EXPECT_FALSE(root->IsChildOf(*center));
}

// A pose written to many transforms at once, checked against the same values written one
// by one on a twin hierarchy: Root > A > (B > C, D).
struct BatchWrite {
    const char* node;
    Transform::LocalPose pose;
};
struct BatchCase {
    const char* name;
    std::vector<BatchWrite> writes; // an empty node name is a null entry
    // The count that SetLocalPoses must return: entries whose values differ from the present ones,
    // without null entries and without repeats of what is there.
    size_t changed;
    std::vector<const char*> moved; // the nodes whose version must move; the others keep theirs
};

class TransformBatchTest : public ::testing::TestWithParam<BatchCase>, public HostFixture {
public:
    struct Tree {
        std::map<std::string, Transform*> nodes;
    };
    // The prefix goes into the object names only. The keys stay the same in both trees, which lets
    // the test pair a node with its twin by key.
    static Tree Make(const std::string& prefix) {
        Tree t;
        t.nodes["Root"] = MakeAt(prefix + "Root", {{1, 0, 0}, {0, 30, 0}});
        t.nodes["A"] = MakeAt(prefix + "A", {{0, 1, 0}}, t.nodes["Root"]);
        t.nodes["B"] = MakeAt(prefix + "B", {{0, 0, 1}, {10, 0, 0}}, t.nodes["A"]);
        t.nodes["C"] = MakeAt(prefix + "C", {{0, 0, 1}}, t.nodes["B"]);
        t.nodes["D"] = MakeAt(prefix + "D", {{1, 0, 0}}, t.nodes["A"]);
        return t;
    }
};

// Rotation comes first in a LocalPose, then position. Turned has the position that A starts with,
// so on A only the rotation changes, and that still has to count as a change.
const Transform::LocalPose Turned{Rotation::Euler(0, 90, 0), {0, 1, 0}};
const Transform::LocalPose Raised{Rotation::Identity(), {0, 0, 3}};
const Transform::LocalPose PitchedAndMoved{Rotation::Euler(45, 0, 0), {0, 2, 1}};

TEST_P(TransformBatchTest, BatchedWritesMatchSingleWritesAndLeaveWorldValuesCurrent) {
    const BatchCase& c = GetParam();
    Tree batched = Make("");
    Tree single = Make("Twin");
    std::map<std::string, uint64_t> before;
    for (auto& [name, t] : batched.nodes) {
        (void)t->Position(); // world values cached, so a missed dirty mark shows as a stale read
        before[name] = t->Version();
    }
    std::vector<Transform*> targets;
    std::vector<Transform::LocalPose> poses;
    for (const BatchWrite& w : c.writes) {
        std::string node = w.node;
        targets.push_back(node.empty() ? nullptr : batched.nodes[node]);
        // Pushed for null entries as well, because both arrays are read by the same index. Leaving
        // it out would shift the later poses to the wrong targets.
        poses.push_back(w.pose);
        if (!node.empty()) {
            // The twin gets the same values in the same order through the single setters, which
            // makes it the reference for the batched call.
            single.nodes[node]->SetLocalRotation(w.pose.rotation);
            single.nodes[node]->SetLocalPosition(w.pose.position);
        }
    }
    EXPECT_EQ(Transform::SetLocalPoses(targets.data(), poses.data(), targets.size()), c.changed);
    for (auto& [name, t] : batched.nodes) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Near(t->Position(), single.nodes[name]->Position()));
        EXPECT_TRUE(SameRotation(t->Rotation(), single.nodes[name]->Rotation(), 0.1f));
        bool moves = std::find_if(c.moved.begin(), c.moved.end(), [&](const char* m) { return name == m; }) !=
                     c.moved.end();
        // Works in both directions: listed nodes must have a new version, and unlisted ones must
        // have kept theirs, so marking too much fails as well.
        EXPECT_EQ(t->Version() != before[name], moves);
    }
}

// The order of entries must not matter, whether the parent is written before the child or after
// it. A node also moves without an entry of its own: writing C and A moves B and D too, as they
// lie below A. A itself keeps its version when only B and D are written.
INSTANTIATE_TEST_SUITE_P(
    Writes, TransformBatchTest,
    ::testing::Values(
        BatchCase{"ParentBeforeChild", {{"A", Turned}, {"B", PitchedAndMoved}}, 2, {"A", "B", "C", "D"}},
        BatchCase{"ChildBeforeParent", {{"B", PitchedAndMoved}, {"A", Turned}}, 2, {"A", "B", "C", "D"}},
        BatchCase{"LeafBeforeItsGrandparent", {{"C", Raised}, {"A", Turned}}, 2, {"A", "B", "C", "D"}},
        BatchCase{"SiblingsOnly", {{"B", Raised}, {"D", Turned}}, 2, {"B", "C", "D"}},
        BatchCase{"UnchangedValuesAreNoWrite",
                  {{"B", {Rotation::Euler(10, 0, 0), {0, 0, 1}}}, {"C", {Rotation::Identity(), {0, 0, 1}}}},
                  0,
                  {}},
        BatchCase{"NullEntriesAreSkipped", {{"", Turned}, {"C", Raised}, {"", Raised}}, 1, {"C"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Sequences of writes on Root > A > (B > C, D) and a separate Other. After every step each
// node's world values are checked against ones composed from scratch from the local
// values, and its version must move exactly for the nodes the step moved in the world.
using Nodes = std::map<std::string, Transform*>;
struct WriteStep {
    const char* what;
    std::function<void(Nodes&)> act;
    // The nodes whose version must differ after the step; the versions of all others must be
    // unchanged.
    std::vector<const char*> moved;
};
struct WriteSequence {
    const char* name;
    std::vector<WriteStep> steps;
};

// Reads nothing but local values and parent links, so a stale cached world matrix cannot leak into
// the expected result. The product applies scale first, then rotation, then translation, and the
// parent's matrix after that.
glm::mat4 WorldFromScratch(const Transform& t) {
    glm::mat4 local = glm::translate(glm::mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                      glm::scale(glm::mat4(1), t.LocalScale());
    return t.Parent() != nullptr ? WorldFromScratch(*t.Parent()) * local : local;
}
glm::quat RotationFromScratch(const Transform& t) {
    // The rotations are multiplied on their own instead of being taken from the matrix. Below a
    // turned node with uneven scale, like A in the sequence test, the matrix can contain shear and
    // its axes no longer form a pure rotation.
    return t.Parent() != nullptr ? RotationFromScratch(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
bool SameMatrix(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c) {
        // Compares column by column, with the last column holding the translation.
        if (glm::length(a[c] - b[c]) > 1e-4f) {
            return false;
        }
    }
    return true;
}

void PoseWrite(Nodes& n, std::vector<std::pair<const char*, Transform::LocalPose>> writes) {
    std::vector<Transform*> targets;
    std::vector<Transform::LocalPose> poses;
    for (auto& [node, pose] : writes) {
        // Looking up an unknown name in the map inserts a null pointer, which the batched call
        // skips. A misspelt node in a table therefore shows up as a missing move, not as a crash.
        targets.push_back(n[node]);
        poses.push_back(pose);
    }
    Transform::SetLocalPoses(targets.data(), poses.data(), targets.size());
}

class TransformWriteSequenceTest : public ::testing::TestWithParam<WriteSequence>, public HostFixture {};

TEST_P(TransformWriteSequenceTest, WorldValuesAndVersionsFollowEveryStep) {
    Nodes n;
    n["Root"] = MakeAt("Root", {{1, 0, 0}, {0, 30, 0}});
    // Uneven scale combined with a rotation is the hard case for the nodes below: a wrong order of
    // multiplication would show in their matrices.
    n["A"] = MakeAt("A", {{0, 1, 0}, {0, 0, 20}, {1, 2, 1}}, n["Root"]);
    n["B"] = MakeAt("B", {{0, 0, 1}, {10, 0, 0}}, n["A"]);
    n["C"] = MakeAt("C", {{0, 0, 1}}, n["B"]);
    n["D"] = MakeAt("D", {{1, 0, 0}}, n["A"]);
    n["Other"] = MakeAt("Other", {{0, 0, 5}, {0, -45, 0}});
    std::map<std::string, glm::mat4> world;
    std::map<std::string, uint64_t> version;
    for (auto& [name, t] : n) {
        world[name] = WorldFromScratch(*t);
        version[name] = t->Version();
    }
    // The steps build on one another, so a step starts from the local values, parents and active
    // states that the earlier ones left.
    for (const WriteStep& step : GetParam().steps) {
        SCOPED_TRACE(step.what);
        step.act(n);
        // The map runs in order of the names, so A, B, C and D are read before Root. Their world
        // values must therefore come out right although their ancestors have not been read since
        // the write.
        for (auto& [name, t] : n) {
            SCOPED_TRACE(name);
            // The version first: asking it must not be what brings the world values up to date.
            bool moves = std::find_if(step.moved.begin(), step.moved.end(),
                                      [&](const char* m) { return name == m; }) != step.moved.end();
            EXPECT_EQ(t->Version() != version[name], moves);
            glm::mat4 expected = WorldFromScratch(*t);
            EXPECT_TRUE(SameMatrix(t->LocalToWorldMatrix(), expected));
            EXPECT_TRUE(SameRotation(t->Rotation(), RotationFromScratch(*t), 0.05f));
            EXPECT_TRUE(Near(t->Position(), glm::vec3(expected[3])));
            // A node whose world pose changed must say so; one that kept it may still move
            // its version (a reparent that keeps the world pose does).
            if (!SameMatrix(expected, world[name])) {
                EXPECT_TRUE(moves) << "the world pose changed";
            }
            // Moves the baseline forward, so the next step is judged only by its own changes.
            world[name] = expected;
            version[name] = t->Version();
        }
    }
}

// All that hangs from Root at the start, Root included. Other is left out, so a step that lists
// this also demands that Other keeps its version.
const std::vector<const char*> Subtree{"Root", "A", "B", "C", "D"};

INSTANTIATE_TEST_SUITE_P(
    Sequences, TransformWriteSequenceTest,
    ::testing::Values(
        WriteSequence{"ParentThenChildThenGrandchild",
                      {{"root moved",
                        [](Nodes& n) {
                            n["Root"]->SetLocalPosition({2, 0, 0});
                        },
                        Subtree},
                       {"child turned",
                        [](Nodes& n) {
                            n["A"]->SetLocalEulerAngles({0, 90, 0});
                        },
                        {"A", "B", "C", "D"}},
                       {"grandchild scaled",
                        [](Nodes& n) {
                            n["B"]->SetLocalScale({2, 2, 2});
                        },
                        {"B", "C"}},
                       {"leaf moved",
                        [](Nodes& n) {
                            n["C"]->SetLocalPosition({0, 3, 0});
                        },
                        {"C"}}}},
        WriteSequence{"WritesWithoutAReadBetween",
                      {{"leaf, then its grandparent, then the root",
                        [](Nodes& n) {
                            // Goes from the bottom up, so the later writes reach nodes that are
                            // already waiting for an update. All three must still be part of the
                            // final world values.
                            n["C"]->SetLocalPosition({0, 0, 2});
                            n["A"]->SetLocalRotation(Rotation::Euler(0, 45, 0));
                            n["Root"]->SetPosition({0, 0, -3});
                        },
                        Subtree},
                       {"the root back and a sibling",
                        [](Nodes& n) {
                            // Moving the root carries D along, and D then gets a write of its own;
                            // both have to be in its final matrix.
                            n["Root"]->SetLocalPosition({1, 0, 0});
                            n["D"]->SetLocalScale({3, 1, 1});
                        },
                        Subtree},
                       {"only the separate root",
                        [](Nodes& n) {
                            n["Other"]->Translate({1, 0, 0});
                        },
                        {"Other"}}}},
        WriteSequence{"PoseWritesAndRootMovesMixed",
                      {{"a pose of two bones",
                        [](Nodes& n) {
                            // C is not written but moves because it hangs from B. A and Root lie
                            // above the writes and keep their versions.
                            PoseWrite(n, {{"B", {Rotation::Euler(0, 0, 30), {0, 0, 2}}},
                                          {"D", {Rotation::Euler(20, 0, 0), {2, 0, 0}}}});
                        },
                        {"B", "C", "D"}},
                       {"the root, then a pose below it",
                        [](Nodes& n) {
                            // Mixes the two ways of writing without a read in between: the batched
                            // write below must not lose the pending change that comes from the
                            // root.
                            n["Root"]->SetPositionAndRotation({4, 0, 4}, Rotation::Euler(0, 180, 0));
                            PoseWrite(n, {{"C", {Rotation::Euler(0, 90, 0), {1, 1, 1}}}});
                        },
                        Subtree},
                       {"a pose that writes what is there already",
                        [](Nodes& n) {
                            // Repeats the values from the previous step. Nothing moves in the
                            // world, so not even C may get a new version.
                            PoseWrite(n, {{"C", {Rotation::Euler(0, 90, 0), {1, 1, 1}}}});
                        },
                        {}},
                       {"a pose, then the child's parent by hand",
                        [](Nodes& n) {
                            PoseWrite(n, {{"C", {Rotation::Identity(), {0, 0, 1}}}});
                            // Here the ancestor is written after the batched child, the reverse of
                            // the earlier step, and C must end up with its own new pose beneath
                            // the turned B.
                            n["B"]->Rotate({0, 1, 0}, 30);
                        },
                        {"B", "C"}}}},
        WriteSequence{"Reparenting",
                      {{"leaf under the separate root, keeping its world pose",
                        [](Nodes& n) { n["C"]->SetParent(n["Other"]); },
                        {"C"}},
                       {"the old parent moves, the leaf no longer follows",
                        [](Nodes& n) {
                            // C left for Other in the step before, so only B itself may move now.
                            n["B"]->SetLocalPosition({0, 4, 0});
                        },
                        {"B"}},
                       {"the new parent moves the leaf",
                        [](Nodes& n) {
                            n["Other"]->SetLocalPosition({0, 1, 0});
                        },
                        {"Other", "C"}},
                       {"a subtree under another, keeping its local values",
                        [](Nodes& n) { n["A"]->SetParent(n["Other"], false); },
                        {"A", "B", "D"}},
                       {"to the top of the scene", [](Nodes& n) { n["B"]->SetParent(nullptr); }, {"B"}},
                       {"the old grandparent moves alone",
                        [](Nodes& n) {
                            // By now A hangs from Other and B is at the top, so Root has no
                            // descendants left to carry. It stood at (1, 0, 0), which makes this a
                            // real change.
                            n["Root"]->SetLocalPosition({0, 0, 0});
                        },
                        {"Root"}}}},
        WriteSequence{"WritesWhileInactive",
                      {{"deactivated", [](Nodes& n) { n["A"]->GetSceneObject()->SetActive(false); }, {}},
                       {"moved while inactive, with a pose below",
                        [](Nodes& n) {
                            // Inactive nodes must take part in the tracking as usual. If the write
                            // skipped them, they would come back with old world values, since
                            // activating is expected to leave the versions alone.
                            n["Root"]->SetLocalPosition({7, 0, 0});
                            PoseWrite(n, {{"B", {Rotation::Euler(0, 0, 60), {0, 0, 1}}}});
                        },
                        Subtree},
                       {"activated again", [](Nodes& n) { n["A"]->GetSceneObject()->SetActive(true); }, {}},
                       {"moved again",
                        [](Nodes& n) {
                            n["A"]->SetLocalPosition({0, 2, 0});
                        },
                        {"A", "B", "C", "D"}}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Children kept in order through appends, inserts and removals, past the one child that
// needs no storage of its own and back.
TEST_F(TransformTest, ChildrenStayInOrderThroughGrowthAndRemoval) {
    Transform* parent = MakeAt("Parent", {});
    std::vector<Transform*> expected;
    // Compares three views of the same order: the list, the count and the index that a child
    // reports for itself. The expected list is captured by reference, so the lambda sees the edits
    // made between calls.
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        std::vector<Transform*> actual(parent->Children().begin(), parent->Children().end());
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(parent->ChildCount(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(expected[i]->SiblingIndex(), static_cast<int>(i));
        }
    };
    expected.push_back(MakeAt("First", {}, parent));
    check("one child");
    for (int i = 0; i < 8; ++i) { // past the room of the first array and of the second
        expected.push_back(MakeAt("Next" + std::to_string(i), {}, parent));
    }
    check("grown");
    expected[4]->SetAsFirstSibling();
    // Mirrors the move on the first five entries: First, Next0, Next1, Next2, Next3 becomes Next3,
    // First, Next0, Next1, Next2. The rest stays in place.
    std::rotate(expected.begin(), expected.begin() + 4, expected.begin() + 5);
    check("one moved to the front");
    Transform* leaving = expected[2];
    expected.erase(expected.begin() + 2);
    leaving->SetParent(nullptr);
    check("one moved away");
    // Destroyed through the pointer before the entry is erased, as the list is what still holds
    // it. This removes the first child, while the loop below removes from the end.
    SceneObject::DestroyImmediate(expected[0]->GetSceneObject());
    expected.erase(expected.begin());
    check("one destroyed");
    while (expected.size() > 1) {
        SceneObject::DestroyImmediate(expected.back()->GetSceneObject());
        expected.pop_back();
    }
    check("down to one");
    expected.push_back(MakeAt("Again", {}, parent));
    check("grown again");
    EXPECT_EQ(parent->Find("Again"), expected.back());
    // Walks the test's own list and not the parent's children, because SetParent changes the
    // latter during the loop.
    for (Transform* t : expected) {
        t->SetParent(nullptr);
    }
    expected.clear();
    check("none left");
    expected.push_back(MakeAt("Alone", {}, parent));
    // The new node is appended as the last child, so the two lists disagree until
    // SetAsFirstSibling brings it to the front.
    expected.insert(expected.begin(), MakeAt("Before", {}, parent));
    expected.front()->SetAsFirstSibling();
    check("one, then one put before it");
}

// What removes a transform from below another, and so tells holders of raw pointers into
// the subtree to look them up again.
struct DepartureCase {
    const char* name;
    std::function<void(std::map<std::string, Transform*>&)> change;
    // These must show a new count and the other surviving nodes must keep theirs.
    std::vector<const char*> counted; // the nodes whose departures must move
};

class TransformDepartureTest : public ::testing::TestWithParam<DepartureCase>, public HostFixture {};

TEST_P(TransformDepartureTest, DeparturesMoveOnTheAncestorsOfWhatLeft) {
    const DepartureCase& c = GetParam();
    std::map<std::string, Transform*> n;
    n["Root"] = MakeAt("Root", {});
    n["A"] = MakeAt("A", {}, n["Root"]);
    n["B"] = MakeAt("B", {}, n["A"]);
    n["C"] = MakeAt("C", {}, n["B"]);
    n["Other"] = MakeAt("Other", {});
    // Holds a Ref beside the old count, because the change may destroy nodes and the raw pointers
    // in the other map would then dangle. The Ref gives null for those, and they are left out of
    // the comparison.
    std::map<std::string, std::pair<Ref<Transform>, uint64_t>> before;
    for (auto& [name, t] : n) {
        before[name] = {Ref<Transform>(t), t->Departures()};
    }
    c.change(n);
    for (auto& [name, held] : before) {
        SCOPED_TRACE(name);
        Transform* t = held.first.Get();
        if (t == nullptr) {
            continue; // destroyed by the change
        }
        bool counted = std::find_if(c.counted.begin(), c.counted.end(),
                                    [&](const char* m) { return name == m; }) != c.counted.end();
        EXPECT_EQ(t->Departures() != held.second, counted);
    }
}

// The count moves on the former ancestors, not on the node that left or on its new parent. Moving
// C from B to A also counts for A and Root, although C stays below them, because a path found
// earlier no longer holds.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformDepartureTest,
    ::testing::Values(
        DepartureCase{"DestroyedNow",
                      [](auto& n) { SceneObject::DestroyImmediate(n["C"]->GetSceneObject()); },
                      {"Root", "A", "B"}},
        DepartureCase{"DestroyedWithItsParent",
                      [](auto& n) { SceneObject::DestroyImmediate(n["B"]->GetSceneObject()); },
                      {"Root", "A"}},
        DepartureCase{
            "MovedUnderAnotherParent", [](auto& n) { n["C"]->SetParent(n["Other"]); }, {"Root", "A", "B"}},
        DepartureCase{"MovedToTheTop", [](auto& n) { n["B"]->SetParent(nullptr); }, {"Root", "A"}},
        DepartureCase{
            "MovedWithinTheSubtree", [](auto& n) { n["C"]->SetParent(n["A"]); }, {"Root", "A", "B"}},
        DepartureCase{"ChildAddedOrReordered",
                      [](auto& n) {
                          // Creating a child, changing the order and taking in a node from
                          // elsewhere remove nothing from below another transform, so no count may
                          // move, not even the one of A, which gains Other.
                          MakeAt("New", {}, n["B"]);
                          n["B"]->SetAsLastSibling();
                          n["Other"]->SetParent(n["A"]);
                      },
                      {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
