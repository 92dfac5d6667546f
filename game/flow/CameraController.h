#pragma once

#include "game/level/ICameraShakes.h"
#include "game/level/IInitializable.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include <string_view>

namespace Platform {
class Camera;
class Fields;
class Transform;
} // namespace Platform

namespace Game {

// The level's camera rig. Its own object trails the hero with exponential smoothing;
// the camera is an authored child, so height, distance and angle are the rig's. Only
// the position follows, never the rotation. A shake moves the camera's local position
// around its rest point; a new shake first snaps a running one back to rest, so the
// camera never drifts.
class CameraController : public Platform::Behaviour, public IInitializable, public ICameraShakes {
public:
    static constexpr std::string_view ContentName = "CameraController";
    // One of the three fixed shakes, as a player would feel it.
    struct Shake {
        const char* name;
        float duration;
        float strength;
        int vibrato;
    };
    static constexpr Shake EnemyTakeDamage{"EnemyTakeDamage", 0.15f, 0.1f, 13};
    static constexpr Shake Attack{"Attack", 0.15f, 0.2f, 15};
    static constexpr Shake PlayerTakeDamage{"PlayerTakeDamage", 0.15f, 0.3f, 17};
    // Every shake wanders up to this far off its direction, in degrees.
    static constexpr float ShakeRandomnessDegrees = 90;

    // Raised with the shake's name each time one starts; a player who switched camera
    // shake off gets none, and none is announced.
    Platform::Event<const char*> OnShakePlayed;

    // Takes the hero as the followed point and stands on it at once.
    void Initialize() override;

    void EnemyTakeDamageShake() override { Play(EnemyTakeDamage); }
    void AttackShake() override { Play(Attack); }
    void PlayerTakeDamageShake() override { Play(PlayerTakeDamage); }

    Platform::Camera* Camera() const { return _camera.Get(); }
    Platform::Transform* Target() const { return _target.Get(); }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnCameraShakeChanged(bool enabled);
    void ForceFollow();
    void SmoothFollow();
    void Play(const Shake& shake);

    float _movementSmooth = 4;
    Platform::Ref<Platform::Camera> _camera;
    Platform::Ref<Platform::Transform> _target;
    Platform::Tween _shakeTween;
};

} // namespace Game
