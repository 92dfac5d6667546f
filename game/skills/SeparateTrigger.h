#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/physics/TriggerListener.h"
#include <string_view>

namespace Platform {
class Collider;
}

namespace Game {

// Relays the contacts of the collider on its own object, so that a skill can listen to
// a trigger that sits on another object (a thrown hammer, an orbiting part).
class SeparateTrigger : public Platform::Behaviour, public Platform::TriggerListener {
public:
    static constexpr std::string_view ContentName = "SeparateTrigger";
    Platform::Event<Platform::Collider&> TriggerEnter;
    Platform::Event<Platform::Collider&> TriggerExit;
    Platform::Event<const Platform::Collision&> CollisionEnter;
    Platform::Event<const Platform::Collision&> CollisionExit;

    // The collider of this object, found on creation; the users switch it on and off.
    Platform::Collider* OwnCollider() const { return _ownCollider.Get(); }

protected:
    void Awake() override;
    void OnTriggerEnter(Platform::Collider& other) override { TriggerEnter.Raise(other); }
    void OnTriggerExit(Platform::Collider& other) override { TriggerExit.Raise(other); }
    void OnCollisionEnter(const Platform::Collision& collision) override { CollisionEnter.Raise(collision); }
    void OnCollisionExit(const Platform::Collision& collision) override { CollisionExit.Raise(collision); }

private:
    Platform::Ref<Platform::Collider> _ownCollider;
};

} // namespace Game
