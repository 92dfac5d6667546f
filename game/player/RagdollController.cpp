/*
 * Switches the hero's body between animation and physics. Awake settles the list of rigid bodies,
 * taken from content or gathered from the model, and finds the animator and the character
 * controller. EnableRagdoll and DisableRagdoll then flip those two one way and the bodies the
 * other, so only one side drives the bones. Awake does not touch the bodies' state, which stays as
 * authored until the first switch.
 */
#include "game/player/RagdollController.h"

#include "game/player/IPlayerSkills.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void RagdollController::Reflect(Platform::Fields& f) {
    f("_ragdollParts", _ragdollParts);
}

void RagdollController::Bind(Platform::MethodBinder<RagdollController>& bind) {
    bind("EnableRagdoll", &RagdollController::EnableRagdoll);
    bind("DisableRagdoll", &RagdollController::DisableRagdoll);
}

void RagdollController::Awake() {
    // An unauthored list means "the whole body", which is what a baked model carries.
    if (_ragdollParts.empty()) {
        GetRagdollPartsInChildren();
    }
    if (_ragdollParts.empty()) {
        LogWarning("has no rigid bodies on its model; the hero cannot fall as a ragdoll.");
    }
    _animator = GetComponentInChildren<Platform::Animator>(true);
    _characterController = GetComponent<Platform::CharacterController>();
}

void RagdollController::GetRagdollPartsInChildren() {
    // Skill controllers live below the hero and may carry rigid bodies of their own. Their
    // transforms are collected first, so that bodies under them can be left out; otherwise a
    // ragdoll would turn skill objects loose along with the limbs.
    std::vector<Platform::Transform*> skills;
    for (IPlayerSkills* s : GetComponentsInChildren<IPlayerSkills>(true)) {
        if (auto* component = dynamic_cast<Platform::Component*>(s)) {
            skills.push_back(component->GetTransform());
        }
    }
    _ragdollParts.clear();
    for (Platform::Rigidbody* body : GetComponentsInChildren<Platform::Rigidbody>(true)) {
        bool skillOwned = false;
        for (const Platform::Transform* s : skills) {
            skillOwned = skillOwned || body->GetTransform()->IsChildOf(*s);
        }
        if (!skillOwned) {
            _ragdollParts.emplace_back(body);
        }
    }
}

// The animator goes off before the bodies become dynamic, since it would otherwise keep writing
// poses over what physics does to the bones. The character controller goes off too, so its capsule
// does not collide with the limbs.
void RagdollController::EnableRagdoll() {
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetEnabled(false);
    }
    if (Platform::CharacterController* controller = _characterController.Get()) {
        controller->SetEnabled(false);
    }
    SetBodiesDynamic(true);
    _isRagdoll = true;
}

// Runs the other way round: the bodies turn kinematic first, so physics has let go of the bones
// when the animator takes them back.
void RagdollController::DisableRagdoll() {
    SetBodiesDynamic(false);
    if (Platform::Animator* animator = _animator.Get()) {
        animator->SetEnabled(true);
    }
    if (Platform::CharacterController* controller = _characterController.Get()) {
        controller->SetEnabled(true);
    }
    _isRagdoll = false;
}

void RagdollController::SetBodiesDynamic(bool dynamic) {
    for (const Platform::Ref<Platform::Rigidbody>& part : _ragdollParts) {
        Platform::Rigidbody* body = part.Get();
        if (body == nullptr) {
            continue;
        }
        // A kinematic body ignores forces and gravity and follows its transform, which is what an
        // animated bone needs. Its collider is on only while the body is dynamic.
        body->SetIsKinematic(!dynamic);
        if (auto* collider = body->GetComponent<Platform::Collider>()) {
            collider->SetEnabled(dynamic);
        }
    }
}

} // namespace Game
