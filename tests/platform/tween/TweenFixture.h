#pragma once

#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Platform::TweenTests {

// A host with a plain float and a log of callback events, stepped in tenths of a
// second so expected values are easy to read.
class TweenFixture : public ::testing::Test {
protected:
    static constexpr double Step = 0.1;

    void Frames(int count, double dt = Step) {
        for (int i = 0; i < count; ++i) {
            host.Frame(dt);
        }
    }

    Tween FloatTween(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }

    Transform* NewTransform(const std::string& name = "Object") {
        return SceneObject::Create(name)->GetTransform();
    }

    // Call order of callbacks, as short names.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }

    LogCapture log;
    SceneHost host;
    float value = 0;
    std::vector<std::string> events;
};

} // namespace Platform::TweenTests
