/*
 * Common ground for the physics tests: it builds named scene objects with colliders, drives frames
 * and gathers contact reports as strings a test can compare. Object puts a ContactJournal on what
 * it creates unless told otherwise, and these journals append to the fixture's one log, so the log
 * also shows in what order reports reached different objects. A test builds its shapes, calls
 * Step, then compares what Take returns.
 */
#pragma once

#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerListener.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Writes every contact report it receives as "<own object>:<kind>:<other object>".
class ContactJournal : public Platform::Behaviour, public Platform::TriggerListener {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(Platform::Collider&)> onEnter;

    void OnTriggerEnter(Platform::Collider& other) override {
        Write("TriggerEnter", other);
        // The entry is written before the hook runs, so reports that the hook itself causes come
        // after it in the log.
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerExit(Platform::Collider& other) override { Write("TriggerExit", other); }
    void OnCollisionEnter(const Platform::Collision& c) override { Write("CollisionEnter", *c.collider); }
    void OnCollisionExit(const Platform::Collision& c) override { Write("CollisionExit", *c.collider); }

private:
    // log is dereferenced unchecked, so it must be set before the first report arrives; Object
    // sets it right after adding the component.
    void Write(const char* kind, Platform::Collider& other) {
        log->push_back(GetSceneObject()->Name() + ":" + kind + ":" + other.GetSceneObject()->Name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Platform::SceneHost host;
    // Declared after host, so it is built after the host and destroyed before it. A test may reset
    // it to run without a world.
    std::unique_ptr<Platform::PhysicsWorld> world = std::make_unique<Platform::PhysicsWorld>();
    std::vector<std::string> log;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host.Frame(1.0 / 60);
        }
    }

    Platform::SceneObject* Object(const std::string& name, glm::vec3 position, bool journal = true) {
        auto* o = Platform::SceneObject::Create(name);
        o->GetTransform()->SetPosition(position);
        if (journal) {
            o->AddComponent<ContactJournal>()->log = &log;
        }
        return o;
    }
    Platform::SphereCollider* Sphere(const std::string& name, glm::vec3 position, float radius,
                                     bool trigger = false) {
        auto* c = Object(name, position)->AddComponent<Platform::SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    Platform::BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                               bool trigger = false) {
        auto* c = Object(name, position)->AddComponent<Platform::BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    // Empties the log as it hands it over, so the next call returns just what was reported since
    // this one.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
};
