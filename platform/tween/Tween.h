#pragma once

#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenOptions.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace Platform {

class Object;

// A handle to a tween. It is a small value: copy it freely. It goes stale when the
// tween ends (completed or killed) or its target is destroyed; a stale or empty
// handle answers every query with "not active" and ignores every command, so holders
// never need to clear it.
//
// Setters return the handle so calls chain. Timing setters (ease, loops, delay,
// update) belong before the tween first plays, and before it joins a sequence.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    // Active and not paused; a tween waiting out its delay counts as playing.
    bool IsPlaying() const;
    // Played time, delay excluded; with includeLoops false, time into the current repetition.
    float Elapsed(bool includeLoops = true) const;
    // Length of one repetition, or of all of them (infinite for endless loops).
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    // Whether the tween is played by a sequence (its own commands then do nothing).
    bool IsNested() const;

    // Overshoot and period tune back, elastic and flash eases (see Easing); NaN keeps
    // the curve's defaults.
    Tween SetEase(Ease ease, float overshoot = NAN, float period = NAN) const;
    Tween SetEase(const AnimationCurve& curve) const;
    Tween SetEase(std::function<float(float)> curve) const;
    // 0 or 1 plays once; any negative count loops forever.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Tween SetDelay(float seconds) const;
    Tween SetUpdate(bool unscaledTime) const;
    Tween SetUpdate(UpdateType type, bool unscaledTime = false) const;
    // The tween is killed, without callbacks, once `target` is destroyed. Tweens of a
    // transform are bound to it already.
    Tween SetTarget(const Object* target) const;
    // The end value counts from the start value. Set it before From.
    Tween SetRelative(bool relative = true) const;
    Tween SetSnapping(bool snapping = true) const;
    // Turns the tween around: it jumps at once to the end value it was given and
    // animates to the value the property holds now.
    Tween From() const;
    // Jumps at once to `start` and animates from there to the end value.
    Tween From(const TweenValue& start) const;

    // Callbacks run on the main thread from the tween phase (or from Kill/Complete).
    // With an owner they are skipped once that object is destroyed.
    Tween OnUpdate(std::function<void()> callback, const Object* owner = nullptr) const;
    Tween OnComplete(std::function<void()> callback, const Object* owner = nullptr) const;
    Tween OnKill(std::function<void()> callback, const Object* owner = nullptr) const;

    // Ends the tween. With `complete` it first jumps to its end value and runs its
    // update and completion callbacks; the kill callback runs in both cases.
    void Kill(bool complete = false) const;
    // Jumps to the end value, runs the completion callback and ends the tween. An
    // endless loop completes at the end value of its current (forward) repetition.
    void Complete() const;
    void Pause() const;
    void Play() const;
    void TogglePause() const;

    bool operator==(const Tween&) const = default;
    explicit operator bool() const { return IsActive(); }

protected:
    friend class TweenManager;
    friend class SequencePlayer;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

    uint32_t _index = 0;
    uint32_t _generation = 0;
};

} // namespace Platform
