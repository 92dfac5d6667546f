/*
 * Draws the beam as a two-point world-space line, reading the skill's current target each frame
 * and never changing the skill. The target decides whether the length grows or shrinks, and its
 * last known head position gives the direction.
 */
#include "game/skills/LazersView.h"

#include "game/enemies/Enemy.h"
#include "game/skills/DamageOnTargetSkill.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Fields.h"
#include "platform/render/LineRenderer.h"

#include <algorithm>

namespace Game {

void LazersView::Reflect(Platform::Fields& f) {
    f("_damageOnTargetSkill", _damageOnTargetSkill);
    f("_line", _line);
    f("_startLazerPoint", _startLazerPoint);
    f("_changeLenghtSpeed", _changeLenghtSpeed);
}

void LazersView::Awake() {
    if (!_damageOnTargetSkill || !_line || !_startLazerPoint) {
        LogError(
            "_damageOnTargetSkill, _line and _startLazerPoint must all be set; the beam line is not drawn.");
    }
    if (Platform::LineRenderer* line = _line.Get()) {
        line->SetUseWorldSpace(true);
        line->SetPositionCount(2);
    }
}

void LazersView::Update() {
    UpdateLazerPosition();
}

void LazersView::UpdateLazerPosition() {
    DamageOnTargetSkill* skill = _damageOnTargetSkill.Get();
    Platform::LineRenderer* line = _line.Get();
    Platform::Transform* start = _startLazerPoint.Get();
    if (skill == nullptr || line == nullptr || start == nullptr) {
        return;
    }
    Enemy* target = skill->CurrentTarget();
    float step = _changeLenghtSpeed * Platform::Time::DeltaTime();
    // At speed 1 and a 0.5 s frame, a length of 5 becomes 5.5 with a target and 4.5 without. The
    // clamp stops it at 0 and MaxLength.
    _lenght = std::clamp(target != nullptr ? _lenght + step : _lenght - step, 0.0f, MaxLength);
    if (target != nullptr) {
        _lastPos = (target->Head() != nullptr ? target->Head() : target->GetTransform())->Position();
    }
    glm::vec3 from = start->Position();
    // Before the first target _lastPos is still the world origin, but the length is then 0, so
    // both points coincide and no stray beam shows.
    glm::vec3 direction = DamageOnTargetSkill::AimDirection(from, _lastPos);
    line->SetPositionCount(2);
    line->SetPosition(0, from);
    line->SetPosition(1, from + direction * _lenght);
}

} // namespace Game
