/*
 * Puts one transform on an ellipse in its parent's local XZ plane. Each setter stores its value
 * and calls Place, which recomputes the whole position, so the values can arrive in any order.
 */
#include "game/flow/TestScripts.h"

#include "platform/core/Transform.h"
#include "platform/reflect/Fields.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Game {

void TestScripts::Reflect(Platform::Fields& f) {
    f.Property<&TestScripts::progress, &TestScripts::SetProgress>("progress", *this);
    f("amplitude", amplitude);
    f.Property<&TestScripts::_amplitude, &TestScripts::SetSideReach>("_amplitude", *this);
    f.Property<&TestScripts::_throwDistance, &TestScripts::SetThrowDistance>("_throwDistance", *this);
    f("testCube", testCube); // resolved after the values are read; Awake places it
}

void TestScripts::Awake() {
    Place();
}

void TestScripts::SetProgress(float value) {
    progress = value;
    Place();
}

void TestScripts::SetSideReach(float value) {
    _amplitude = value;
    Place();
}

void TestScripts::SetThrowDistance(float value) {
    _throwDistance = value;
    Place();
}

void TestScripts::SetTestCube(Platform::Ref<Platform::Transform> value) {
    testCube = value;
    Place();
}

// An ellipse out from the thrower and back: (0, 0, 0) at 0, the far point at 0.5.
void TestScripts::Place() {
    // Null is normal here: the setters also run while the fields are being read, before the
    // reference is resolved.
    Platform::Transform* cube = testCube.Get();
    if (cube == nullptr) {
        return;
    }
    // The quarter-turn offset starts the path at minus 90 degrees, where the cosine is 0 and the
    // sine is -1. With the defaults 2 and 10, progress 0.25 gives (2, 0, 5), 0.5 gives (0, 0, 10)
    // and 0.75 gives (-2, 0, 5).
    float theta = (progress - 0.25f) * glm::two_pi<float>();
    cube->SetLocalPosition({_amplitude * std::cos(theta), 0.0f,
                            _throwDistance * 0.5f + _throwDistance * std::sin(theta) * 0.5f});
}

} // namespace Game
