#pragma once

#include <cstddef>
#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace Platform {

class Animator;
class SceneHost;

// Runs the enabled animators of the current scene host in the frame's animation phase.
// It is made on first use for the host and goes away with it.
//
// Cost rules for a horde:
// - An animator further than the far distance from the focus (the camera's point of
//   interest, set by the game) writes its pose only every `farInterval` frames, the
//   far ones taking turns; its state machine and events still run every frame.
// - An animator marked cullOffscreen that the visibility test says no camera sees does
//   not write its pose at all until it is seen again; its time still runs.
class AnimationSystem {
public:
    static constexpr float DefaultFarDistance = 30;
    static constexpr int DefaultFarInterval = 4;
    static constexpr int MaxFarInterval = 60;
    // Radius around an animator's object that counts as the character for visibility.
    static constexpr float VisibilityRadius = 2.5f;

    // Whether a sphere (centre, radius) in the world is seen by any camera.
    using VisibilityTest = std::function<bool(const glm::vec3& centre, float radius)>;

    // The system of the running scene host, made when first asked for. Throws when no host runs.
    static AnimationSystem& Get();
    // The system of the running host, or null when none was made.
    static AnimationSystem* Existing();

    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void SetFocus(const glm::vec3& focus) { _focus = focus; }
    void ClearFocus() { _focus.reset(); }
    // A distance that is not positive, or an interval of 1, turns the far rule off.
    void SetFarRate(float distance, int interval);
    float FarDistance() const { return _farDistance; }
    int FarInterval() const { return _farInterval; }
    // Without a test every animator counts as seen.
    void SetVisibilityTest(VisibilityTest test) { _visible = std::move(test); }

    // The animation phase: every active animator, with the scaled or unscaled frame time.
    void Tick(float deltaTime, float unscaledDeltaTime);

    size_t ActiveCount() const;
    // Bones written in the last tick, over all animators.
    size_t BonesWritten() const { return _bonesWritten; }

    void Add(Animator* animator);
    void Remove(Animator* animator);

private:
    explicit AnimationSystem(SceneHost* host);
    bool ShouldSample(const Animator& animator) const;
    void Compact();

    SceneHost* _host = nullptr;
    int _hookId = 0;
    std::vector<Animator*> _animators; // null where removed during a tick
    bool _ticking = false;
    bool _holes = false;
    unsigned _nextRateSlot = 0;
    unsigned long _frame = 0;
    size_t _bonesWritten = 0;
    std::optional<glm::vec3> _focus;
    float _farDistance = DefaultFarDistance;
    int _farInterval = DefaultFarInterval;
    VisibilityTest _visible;

    static inline AnimationSystem* _instance = nullptr;
};

} // namespace Platform
