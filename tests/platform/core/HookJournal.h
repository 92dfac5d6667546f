#pragma once

#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"

#include <functional>
#include <string>
#include <vector>

namespace CoreTest {

// What the probes saw, in order. "|" marks the end of a frame, so one expected list
// reads as a timeline across frames.
class Journal {
public:
    void Add(std::string entry) { _entries.push_back(std::move(entry)); }
    std::vector<std::string> Take() { return std::exchange(_entries, {}); }
    const std::vector<std::string>& Entries() const { return _entries; }

    static Journal*& Current() {
        static Journal* current = nullptr;
        return current;
    }

private:
    std::vector<std::string> _entries;
};

// A behaviour that writes "<object name>.<hook>" for every hook it receives and runs
// an optional action from inside the hook, so a scenario can create, clone, destroy
// or deactivate things at the exact moment it cares about.
class Probe : public Platform::Behaviour {
public:
    using Action = std::function<void(Probe&)>;
    Action onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
    int updates = 0;

    void Reflect(Platform::Fields& f) override { f("_label", _label); }
    void SetLabel(std::string label) { _label = std::move(label); }

protected:
    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void Start() override { Hook("Start", onStart); }
    void Update() override {
        ++updates;
        Hook("Update", onUpdate);
    }
    void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }

private:
    void Hook(const char* hook, const Action& action) {
        if (Journal* j = Journal::Current()) {
            j->Add((_label.empty() ? Name() : _label) + "." + hook);
        }
        if (action) {
            Action copy = action; // the action may destroy this probe
            copy(*this);
        }
    }
    std::string _label;
};

// Owns a scene host and a journal for one test.
class HostFixture {
public:
    HostFixture() { Journal::Current() = &journal; }
    ~HostFixture() {
        host.Clear();
        Journal::Current() = nullptr;
    }

    // Runs one 1/60 s frame and marks its end in the journal.
    void Frame(double delta = 1.0 / 60) {
        host.Frame(delta);
        journal.Add("|");
    }

    // A probe on a new object; `active` false creates the object inactive before the
    // probe is added, so nothing has woken.
    Probe* Make(const std::string& name, Platform::Transform* parent = nullptr, bool active = true) {
        Platform::SceneObject* o = Platform::SceneObject::Create(name, parent);
        if (!active) {
            o->SetActive(false);
        }
        return o->AddComponent<Probe>();
    }

    // A probe on an object in the template scene, which never runs hooks itself.
    Probe* MakeTemplate(const std::string& name, Platform::Transform* parent = nullptr) {
        Platform::SceneObject* o =
            parent ? Platform::SceneObject::Create(name, parent)
                   : Platform::SceneObject::CreateWithTransform(
                         name, nullptr, std::make_unique<Platform::Transform>(), &host.TemplateScene());
        return o->AddComponent<Probe>();
    }

    Journal journal; // declared first: probes write to it while the host clears
    Platform::SceneHost host;
};

} // namespace CoreTest
