#pragma once

#include "game/skills/ProjectileBase.h"
#include "platform/core/Ref.h"
#include "platform/physics/TriggerListener.h"
#include "platform/routines/Routine.h"

#include <string_view>

namespace Game {

class SmartParticle;

// Flies straight ahead through walls and hits the first enemy it touches; gone after a
// while if it meets none.
class ProjectileStaticMoving : public ProjectileBase, public Platform::TriggerListener {
public:
    static constexpr std::string_view ContentName = "ProjectileStaticMoving";
    static constexpr float LifeSeconds = 2;

    bool HasHit() const { return _hasHit; }

    void Reflect(Platform::Fields& f) override;

    void OnTriggerEnter(Platform::Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    Platform::Routine AutoDestroyDelay();

    Platform::Ref<SmartParticle> _smartParticle;
    float _moveSpeed = 30;
    // Destruction waits for the end of the frame, and several enemies may enter in the
    // same physics step: only the first of them is hit.
    bool _hasHit = false;
};

} // namespace Game
