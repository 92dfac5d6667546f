#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Platform {
class Fields;
} // namespace Platform

namespace Game {

class CharacterAnimatorController;
class IkController;
class PlayerExperiences;
class PlayerHealth;
class PlayerStats;
class RagdollController;
class SkillsController;
class TopDownMovement;

// Root of the hero. It builds the hero's stats and experience counter when it is
// created, which happens while the level clones the hero, so its own handlers always
// run before anyone else's on the hero's events.
class Player : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "Player";
    // Points of the hero's model that skills aim from.
    class PlayerPivots {
    public:
        Platform::Transform* LeftEye() const { return _leftEye.Get(); }
        Platform::Transform* RightEye() const { return _rightEye.Get(); }
        Platform::Transform* LeftHand() const { return _leftHand.Get(); }
        Platform::Transform* RightHand() const { return _rightHand.Get(); }

        void Reflect(Platform::Fields& f);

    private:
        Platform::Ref<Platform::Transform> _leftEye;
        Platform::Ref<Platform::Transform> _rightEye;
        Platform::Ref<Platform::Transform> _leftHand;
        Platform::Ref<Platform::Transform> _rightHand;
    };

    PlayerHealth* Health() const { return _health.Get(); }
    PlayerExperiences* Experiences() const { return _experiences.get(); }
    PlayerStats* Stats() const { return _stats.get(); }
    TopDownMovement* Movement() const { return _movement.Get(); }
    const PlayerPivots& Pivots() const { return _pivots; }
    // Anchor of the hero's health bar.
    Platform::Transform* HealthPointer() const { return _healthPointer.Get(); }
    // The head and hand targets the skills set, on the hero's model; null without one.
    Game::IkController* IkController() const { return _ikController.Get(); }
    // The first skill controller on the hero or below it, found on creation; null without one.
    Game::SkillsController* SkillsController() const { return _skillsController.Get(); }
    // Raised by the death handler once the body's bones are the physics'; before the
    // level hears of the death.
    Platform::Event<> OnRagdolled;
    // Whether death has handed the body's bones to the physics.
    bool IsRagdoll() const;
    size_t RagdollPartCount() const;

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    void SpawnHealthBar();
    void OnTakeDamage();
    void FindSkillsController();
    void FindBody();
    void OnDied();
    void OnMoveSpeedChanged();

    Platform::Ref<PlayerHealth> _health;
    std::shared_ptr<PlayerExperiences> _experiences;
    std::shared_ptr<PlayerStats> _stats;
    Platform::Ref<TopDownMovement> _movement;
    PlayerPivots _pivots;
    Platform::Ref<Platform::Transform> _healthPointer;
    Platform::Ref<Game::SkillsController> _skillsController;
    Platform::Ref<Platform::SceneObject> _skillsObject;
    Platform::Ref<CharacterAnimatorController> _characterAnimatorController;
    Platform::Ref<RagdollController> _ragdollController;
    Platform::Ref<Game::IkController> _ikController;
};

} // namespace Game
