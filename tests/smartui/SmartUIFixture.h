#pragma once

// A headless host stepped in eighths of a second (exact in binary, so tween ends fall
// on frames), with interface objects made in code and authored fields set the way
// content sets them.

#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/FieldList.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace SmartUITest {

template <class T, class Owner> T& Field(Owner& owner, const char* name) {
    Platform::FieldList list = Platform::FieldList::Of(owner);
    const Platform::FieldList::Entry* entry = list.Find(name);
    if (entry == nullptr) {
        throw std::logic_error(std::string("no authored field ") + name);
    }
    return *static_cast<T*>(entry->value);
}

class SmartUIFixture : public ::testing::Test {
protected:
    static constexpr double Step = 0.125;

    void TearDown() override {
        Platform::Time::SetTimeScale(1);
        host.Clear();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            host.Frame(Step);
        }
    }

    // An interface object; an inactive one has never been active when it is returned.
    static Platform::SceneObject* Ui(const std::string& name, Platform::Transform* parent = nullptr,
                                     bool active = true) {
        if (active) {
            return Platform::SceneObject::CreateWith<Platform::RectTransform>(name, parent);
        }
        Platform::SceneObject* object = Platform::SceneObject::CreateWithTransform(
            name, parent, std::make_unique<Platform::RectTransform>(), nullptr, true);
        object->SetActive(false);
        object->Release();
        return object;
    }

    Platform::LogCapture log;
    Platform::SceneHost host;
};

} // namespace SmartUITest
