#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodBinder.h"

#include <string_view>
#include <vector>

namespace Platform {
class Animator;
class CharacterController;
class Fields;
class Rigidbody;
} // namespace Platform

namespace Game {

// Hands the hero's body to the physics and back. The bones' bodies wait kinematic with
// their colliders off (as the model is authored) while the animation drives them.
class RagdollController : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "RagdollController";
    static void Bind(Platform::MethodBinder<RagdollController>& bind);

    void Reflect(Platform::Fields& f) override;

    // The bodies turn dynamic with their colliders on; the model's animator and the
    // hero's character controller, which would hold the bones or shove them, go off.
    void EnableRagdoll();
    // The reverse: kinematic bodies with their colliders off, animator and controller on.
    void DisableRagdoll();

    bool IsRagdoll() const { return _isRagdoll; }
    size_t PartCount() const { return _ragdollParts.size(); }

protected:
    void Awake() override;

private:
    // Every body on this object and below it, except the skills' own (a thrown hammer).
    void GetRagdollPartsInChildren();
    void SetBodiesDynamic(bool dynamic);

    std::vector<Platform::Ref<Platform::Rigidbody>> _ragdollParts;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<Platform::CharacterController> _characterController;
    bool _isRagdoll = false;
};

} // namespace Game
