// Colliders follow their transforms at the step and whenever a query or a character move
// needs the world current; however often they were synced in between, what moved since
// the last step is tested in the next one.
#include "PhysicsFixture.h"

#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

#include <functional>

using namespace Platform;

namespace {

// Runs a piece of game code in the update phase of the frames that follow.
class Script : public Behaviour {
public:
    std::function<void()> run;

protected:
    void Update() override {
        if (run) {
            run();
        }
    }
};

struct SyncCase {
    const char* name;
    // Asked for in the same update, after the two spheres were put together.
    std::function<void()> ask;
};

class SyncCases : public PhysicsTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(SyncCases, CollidersMovedBeforeAQueryStillMeetInTheStep) {
    SphereCollider* a = Sphere("A", {-5, 0, 0}, 0.5f, true);
    SphereCollider* b = Sphere("B", {5, 0, 0}, 0.5f);
    Step(3); // both at rest, apart
    auto* script = Object("Script", {0, 50, 0}, false)->AddComponent<Script>();
    script->run = [&] {
        a->GetTransform()->SetPosition({-0.2f, 0, 0});
        b->GetTransform()->SetPosition({0.2f, 0, 0});
        GetParam().ask();
        script->run = nullptr;
    };
    Step(2); // the update of one frame, the step of the next
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:TriggerEnter:B", "B:TriggerEnter:A"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyncCases,
    ::testing::Values(SyncCase{"Nothing", [] {}},
                      SyncCase{"OverlapSphere",
                               [] {
                                   Physics::OverlapSphere({0, 20, 0}, 1);
                               }},
                      SyncCase{"RaycastAll",
                               [] {
                                   Physics::RaycastAll({0, 20, 0}, {1, 0, 0}, 5);
                               }},
                      SyncCase{"CharacterMove",
                               [] {
                                   auto* cc =
                                       SceneObject::Create("Walker")->AddComponent<CharacterController>();
                                   cc->GetTransform()->SetPosition({0, 30, 0});
                                   cc->Move({0.1f, 0, 0});
                               }}),
    [](const ::testing::TestParamInfo<SyncCase>& testInfo) { return std::string(testInfo.param.name); });

} // namespace
