// The sync of the colliders to their transforms is planned side by side on the job
// system and applied in order: a moving horde must leave Bullet in the same state, box
// for box, pair for pair and contact for contact, on any number of workers as a sync of
// one object after the other, through the step's sync, the queries' and the character
// sweeps', layer changes and rebuilds.
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/jobs/JobSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SyncPass.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Platform;

namespace {

constexpr int EnemyLayer = 9;
constexpr int OtherLayer = 10;
// Enough bodies for several of the plan's ranges.
constexpr int Enemies = 3 * static_cast<int>(SyncPass::Grain) / 2;
constexpr int Frames = 24;
constexpr float Delta = 1.0f / 60;

// Runs a piece of test code in the update phase, between two steps.
class Script : public Behaviour {
public:
    std::function<void()> run;

protected:
    void Update() override { run(); }
};

std::string Hex(const btVector3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "%a %a %a", v.x(), v.y(), v.z());
    return text;
}

std::string Hex(const glm::vec3& v) {
    return Hex(btVector3(v.x, v.y, v.z));
}

uint32_t SerialOf(const btBroadphaseProxy* p) {
    return PhysicsWorld::BodyOf(static_cast<const btCollisionObject*>(p->m_clientObject))->serial;
}

// One horde in one world: every enemy under one shared parent, each a solid capsule and a
// trigger sphere, walking circles; a hero that sweeps, a kinematic box carried along, a
// falling crate and some walls. Every frame's Bullet state is written to a journal.
class Arena {
public:
    // Without `workers`, no job system; with `oneByOne`, one object after the other.
    Arena(std::optional<int> workers, bool oneByOne) {
        if (workers) {
            _jobs.emplace(*workers);
            JobSystem::SetCurrent(&*_jobs);
        }
        PhysicsWorld::Settings settings;
        settings.shareSyncFrom = 0;
        settings.syncOneByOne = oneByOne;
        _world = std::make_unique<PhysicsWorld>(settings);
        _world->IgnoreLayerCollision(EnemyLayer, EnemyLayer);
        Build();
    }
    ~Arena() {
        _world.reset();
        JobSystem::SetCurrent(nullptr);
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // What each frame left in Bullet, frame by frame.
    std::vector<std::vector<std::string>> Play() {
        std::vector<std::vector<std::string>> frames;
        for (_frame = 0; _frame < Frames; ++_frame) {
            _host.Frame(Delta);
            frames.push_back(Journal());
        }
        return frames;
    }

private:
    void Build() {
        SceneObject* ground = SceneObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({120, 1, 120});
        for (int i = 0; i < 6; ++i) {
            SceneObject* wall = SceneObject::Create("Wall");
            wall->GetTransform()->SetPosition({-25.0f + 10 * i, 1, 7.0f * (i % 3) - 7});
            wall->GetTransform()->SetEulerAngles({0, 15.0f * i, 0});
            wall->AddComponent<BoxCollider>()->SetSize({4, 2, 1});
        }
        _horde = SceneObject::Create("Horde")->GetTransform();
        for (int i = 0; i < Enemies; ++i) {
            SceneObject* e = SceneObject::Create("Enemy" + std::to_string(i));
            e->GetTransform()->SetParent(_horde);
            e->SetLayer(EnemyLayer);
            auto* body = e->AddComponent<CapsuleCollider>();
            body->SetCenter({0, 0.8f, 0});
            body->SetRadius(0.45f);
            body->SetHeight(1.6f);
            auto* trigger = e->AddComponent<SphereCollider>();
            trigger->SetIsTrigger(true);
            trigger->SetCenter({0, 0.8f, 0});
            trigger->SetRadius(0.9f);
            _enemies.push_back(e->GetTransform());
        }
        _hero = SceneObject::Create("Hero")->AddComponent<CharacterController>();
        _hero->GetTransform()->SetPosition({0, 0.1f, 0});
        SceneObject* carried = SceneObject::Create("Carried");
        carried->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        carried->AddComponent<Rigidbody>()->SetIsKinematic(true);
        _carried = carried->GetTransform();
        SceneObject* crate = SceneObject::Create("Crate");
        crate->GetTransform()->SetPosition({3, 4, 3});
        crate->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        crate->AddComponent<Rigidbody>();
        Move();
        _host.Frame(Delta);
        auto* script = SceneObject::Create("Script")->AddComponent<Script>();
        script->run = [this] { Update(); };
    }

    // Every enemy walks a circle through the packed middle of the arena; the far ones
    // stand still on odd frames, as a crowd moves its far agents in turns.
    void Move() {
        for (size_t i = 0; i < _enemies.size(); ++i) {
            if (i % 4 == 0 && _frame % 2 == 1) {
                continue;
            }
            float angle = 0.05f * static_cast<float>(_frame) + 0.37f * static_cast<float>(i);
            float radius = 2 + static_cast<float>(i % 23);
            _enemies[i]->SetPositionAndRotation({std::cos(angle) * radius, 0, std::sin(angle) * radius},
                                                glm::angleAxis(-angle, glm::vec3(0, 1, 0)));
        }
        _carried->SetPosition({std::sin(0.1f * static_cast<float>(_frame)) * 5, 0.5f, 2});
    }

    void Update() {
        Move();
        // A query after the moves syncs everything; the hero's sweeps sync all but triggers.
        Physics::RaycastAll({-30, 0.8f, 0.3f}, {1, 0, 0}, 60);
        _hero->Move({0.05f, -0.01f, 0.02f});
        _enemies[7]->SetPosition({0.3f, 0, 0.2f});
        _hero->Move({-0.02f, -0.01f, 0.04f});
        if (_frame == 8) {
            _enemies[3]->GetSceneObject()->SetLayer(OtherLayer); // a horde member changes sides
        }
        if (_frame == 12) {
            SceneObject::Create("Label")->SetLayer(OtherLayer); // a change no collider sees
        }
        if (_frame == 16) {
            _horde->SetLocalScale(glm::vec3(1.25f)); // every enemy's shape is built again
        }
    }

    std::vector<std::string> Journal() {
        std::vector<std::string> lines;
        btCollisionObjectArray& objects = _world->BulletWorld().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* o = objects[i];
            const btBroadphaseProxy* p = o->getBroadphaseHandle();
            const btTransform& pose = o->getWorldTransform();
            lines.push_back("body " + std::to_string(SerialOf(p)) + " at " + Hex(pose.getOrigin()) +
                            " turned " + Hex(pose.getBasis()[0]) + " box " + Hex(p->m_aabbMin) + " " +
                            Hex(p->m_aabbMax) + " state " + std::to_string(o->getActivationState()));
        }
        const btBroadphasePairArray& pairs = _world->BulletWorld().getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            lines.push_back("pair " + std::to_string(SerialOf(pairs[i].m_pProxy0)) + " " +
                            std::to_string(SerialOf(pairs[i].m_pProxy1)));
        }
        for (const ContactPair& c : _world->Contacts()) {
            lines.push_back("contact " + std::to_string(c.key) + " at " + Hex(c.point) + " normal " +
                            Hex(c.normal));
        }
        return lines;
    }

    std::optional<JobSystem> _jobs;
    SceneHost _host;
    std::unique_ptr<PhysicsWorld> _world;
    Transform* _horde = nullptr;
    std::vector<Transform*> _enemies;
    CharacterController* _hero = nullptr;
    Transform* _carried = nullptr;
    int _frame = 0;
};

// The workers of a job system, or none.
class ParallelSync : public ::testing::TestWithParam<std::optional<int>> {};

TEST_P(ParallelSync, LeavesBulletAsASyncOfOneObjectAfterTheOther) {
    std::vector<std::vector<std::string>> alone = Arena(std::nullopt, true).Play();
    std::vector<std::vector<std::string>> shared = Arena(GetParam(), false).Play();
    ASSERT_EQ(alone.size(), shared.size());
    for (size_t f = 0; f < alone.size(); ++f) {
        ASSERT_EQ(alone[f], shared[f]) << "frame " << f;
    }
    // The horde met the hero, the walls and the ground, so pairs were made and dropped.
    EXPECT_GT(alone.back().size(), alone.front().size() / 2);
}

INSTANTIATE_TEST_SUITE_P(Workers, ParallelSync, ::testing::Values(std::nullopt, 1, 2, 4),
                         [](const ::testing::TestParamInfo<std::optional<int>>& testInfo) {
                             return testInfo.param ? std::to_string(*testInfo.param) + "Workers"
                                                   : std::string("NoJobSystem");
                         });

} // namespace
