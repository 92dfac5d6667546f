#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Platform {
class LineRenderer;
}

namespace Game {

class DamageOnTargetSkill;

// One beam line of the beam skill: it grows from its start point towards the target at
// a steady speed and, once the target is gone, shrinks back along the last direction.
class LazersView : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "LazersView";
    static constexpr float MaxLength = 20;
    static constexpr float DefaultChangeLengthSpeed = 1;

    float Length() const { return _lenght; }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void UpdateLazerPosition();

    Platform::Ref<DamageOnTargetSkill> _damageOnTargetSkill;
    Platform::Ref<Platform::LineRenderer> _line;
    Platform::Ref<Platform::Transform> _startLazerPoint;
    float _changeLenghtSpeed = DefaultChangeLengthSpeed;
    glm::vec3 _lastPos{0};
    float _lenght = 0;
};

} // namespace Game
