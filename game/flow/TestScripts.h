#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include <string_view>

namespace Platform {
class Transform;
}

namespace Game {

// Places a test object along the hammer throw's curved path, so the path can be looked
// at in a scene. The object moves whenever one of the values changes.
class TestScripts : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "TestScripts";

    void Reflect(Platform::Fields& f) override;

    void SetProgress(float value);
    void SetSideReach(float value);
    void SetThrowDistance(float value);
    void SetTestCube(Platform::Ref<Platform::Transform> value);

protected:
    void Awake() override;

private:
    void Place();

    float progress = 0;
    float amplitude = 0; // kept for the authored files; nothing reads it
    float _amplitude = 2;
    float _throwDistance = 10;
    Platform::Ref<Platform::Transform> testCube;
};

} // namespace Game
