#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Shadow.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

namespace QuickPrototyping::UI::Utils {

// Keeps a shadow pointing the same way on screen while its element turns: the offset
// turns back by whatever the tracked rotation turned since creation.
class ShadowLocker : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "ShadowLocker";
    void Reflect(Platform::Fields& f) override;

    // The tracked object's rotation (local or world) followed by the authored offset.
    glm::quat GetRotation() const;

protected:
    void Awake() override;
    void Update() override;

private:
    Platform::Ref<Platform::Shadow> _shadow;
    bool _overrideEffectDistance = false;
    glm::vec2 _effectDistance{3, -5};
    bool _overrideTrackedObject = false;
    Platform::Ref<Platform::Transform> _trackedObject;
    bool _useLocalRotation = false;
    glm::vec3 _rotationOffset{0, 0, 0};
    glm::quat _startRotation{1, 0, 0, 0};
    glm::vec2 _cachedEffectDistance{0, 0};
};

} // namespace QuickPrototyping::UI::Utils
