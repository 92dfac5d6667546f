#pragma once

#include "platform/tween/Tween.h"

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

private:
    friend class TweenManager;
    friend class SequencePlayer;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

} // namespace Platform
