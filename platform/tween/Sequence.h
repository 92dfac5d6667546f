#pragma once

#include "platform/tween/Tween.h"

#include <functional>
#include <utility>

namespace Platform {

// A tween made of tweens laid out on one timeline. It is one tween for kill,
// complete, pause and loops; the tweens in it belong to it and are played by it.
// Build it before it first plays: a tween joins only while it has not played yet and
// is not in another sequence. A child's delay moves its place on the timeline.
// Sequences play linearly unless given an ease; incremental loops restart.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end of the sequence.
    Sequence Append(const Tween& tween) const;
    // At `time` seconds into the sequence (several may overlap).
    Sequence Insert(float time, const Tween& tween) const;
    // Alongside the last appended or inserted tween, from the same start.
    Sequence Join(const Tween& tween) const;
    Sequence AppendCallback(std::function<void()> callback, const Object* owner = nullptr) const;
    Sequence InsertCallback(float time, std::function<void()> callback, const Object* owner = nullptr) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything laid out so far later by `seconds`.
    Sequence PrependInterval(float seconds) const;

    // The tween settings, returning the sequence so that building can go on.
    Sequence SetEase(Ease ease, float overshoot = NAN, float period = NAN) const {
        return Keep(Tween::SetEase(ease, overshoot, period));
    }
    Sequence SetEase(const AnimationCurve& curve) const { return Keep(Tween::SetEase(curve)); }
    Sequence SetEase(std::function<float(float)> curve) const {
        return Keep(Tween::SetEase(std::move(curve)));
    }
    Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const {
        return Keep(Tween::SetLoops(loops, type));
    }
    Sequence SetDelay(float seconds) const { return Keep(Tween::SetDelay(seconds)); }
    Sequence SetUpdate(bool unscaledTime) const { return Keep(Tween::SetUpdate(unscaledTime)); }
    Sequence SetUpdate(UpdateType type, bool unscaledTime = false) const {
        return Keep(Tween::SetUpdate(type, unscaledTime));
    }
    Sequence SetTarget(const Object* target) const { return Keep(Tween::SetTarget(target)); }
    Sequence OnUpdate(std::function<void()> callback, const Object* owner = nullptr) const {
        return Keep(Tween::OnUpdate(std::move(callback), owner));
    }
    Sequence OnComplete(std::function<void()> callback, const Object* owner = nullptr) const {
        return Keep(Tween::OnComplete(std::move(callback), owner));
    }
    Sequence OnKill(std::function<void()> callback, const Object* owner = nullptr) const {
        return Keep(Tween::OnKill(std::move(callback), owner));
    }

private:
    friend class TweenManager;
    friend class SequencePlayer;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
    Sequence Keep(const Tween&) const { return *this; }
};

} // namespace Platform
