/*
 * Carries out the calls made on a tween handle. A call looks up the live slot through the manager
 * and does nothing, or returns a neutral value, when the tween is gone. Settings are written into
 * the slot or its cold part and return the handle for chaining. Once a sequence owns the tween,
 * loops, delay, kill, pause and play are refused, because the sequence's own timeline decides
 * them.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Platform {

namespace {

// The owner is kept as a handle and not as a pointer, and tracksOwner tells a callback given
// without an owner from one that has an owner to check.
TweenCallback MakeCallback(std::function<void()> call, const Object* owner) {
    TweenCallback c;
    c.call = std::move(call);
    if (owner != nullptr) {
        c.owner = owner->Handle();
        c.tracksOwner = true;
    }
    return c;
}

// Returns true when the caller must stop.
bool RejectNested(const TweenSlot& s, const char* what) {
    if (s.nested) {
        Log::Warning(std::string("Tween.") + what +
                     ": the tween is played by its sequence; command ignored.");
        return true;
    }
    return false;
}

} // namespace

bool Tween::IsActive() const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    if (s == nullptr || m->TargetLost(*s)) {
        return false;
    }
    // A child with a living target is still inactive once the sequence at the top has lost its
    // own.
    return !s->nested || !m->TargetLost(m->_pool.Hot(m->RootOf(_index)));
}

bool Tween::IsPlaying() const {
    if (!IsActive()) {
        return false;
    }
    TweenManager* m = TweenManager::Existing();
    // Only the outermost tween's flag counts, since children cannot be paused. A tween waiting out
    // its delay counts as playing.
    return !m->_pool.Hot(m->RootOf(_index)).paused;
}

float Tween::Elapsed(bool includeLoops) const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    // Before the first render there is no position to report, so a tween still in its delay gives
    // 0.
    if (s == nullptr || !s->rendered) {
        return 0;
    }
    if (!includeLoops) {
        return s->time;
    }
    if (s->nested) {
        // A child's position comes from its sequence and is negative until it is reached, hence
        // the floor at 0.
        return std::max(0.0f, s->seqPos);
    }
    // In loop 2 of a 1.5 second tween, half a second in, this gives 3.5.
    return static_cast<float>(s->loop) * s->duration + s->time;
}

float Tween::Duration(bool includeLoops) const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    if (s == nullptr) {
        return 0;
    }
    return includeLoops ? s->FullDuration() : s->duration;
}

float Tween::Delay() const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    return s != nullptr ? s->delay : 0.0f;
}

int Tween::Loops() const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    return s != nullptr ? s->loops : 0;
}

int Tween::CompletedLoops() const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    // The loop index counts from 0, so during the third repetition it is 2, the number already
    // finished.
    return s != nullptr && s->rendered ? s->loop : 0;
}

bool Tween::IsNested() const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    return s != nullptr && s->nested;
}

Tween Tween::SetEase(Ease ease, float overshoot, float period) const {
    TweenManager* m = TweenManager::Existing();
    if (TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr) {
        s->ease = ease;
        s->overshoot = overshoot;
        s->period = period;
    }
    return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve) const {
    if (curve.Empty()) {
        Log::Warning("A tween was given an ease curve without keys; it plays linearly.");
        return SetEase(Ease::Linear);
    }
    // The curve is copied, so the caller's may change or go away, and copies of the function share
    // that one curve.
    auto shared = std::make_shared<const AnimationCurve>(curve);
    return SetEase([shared](float t) { return shared->Evaluate(t); });
}

Tween Tween::SetEase(std::function<float(float)> curve) const {
    // Calling an empty std::function throws, so it is replaced here by a linear ease.
    if (!curve) {
        return SetEase(Ease::Linear);
    }
    TweenManager* m = TweenManager::Existing();
    if (TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr) {
        s->ease = Ease::Custom;
        m->_pool.Cold(_index).customEase = std::move(curve);
    }
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    // The sequence took this tween's full length into its own duration when it was added, so the
    // loops must not change afterwards.
    if (s == nullptr || RejectNested(*s, "SetLoops")) {
        return *this;
    }
    // Any negative count is stored as -1, endless, and 0 becomes one pass.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    // For a nested tween the delay has already been folded into its start on the timeline.
    if (s == nullptr || RejectNested(*s, "SetDelay")) {
        return *this;
    }
    if (s->rendered || s->delayElapsed > 0) {
        Log::Warning("Tween.SetDelay: the tween has already started; delay ignored.");
        return *this;
    }
    s->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) const {
    TweenManager* m = TweenManager::Existing();
    if (TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr) {
        s->unscaled = unscaledTime;
    }
    return *this;
}

Tween Tween::SetUpdate(UpdateType type, bool unscaledTime) const {
    TweenManager* m = TweenManager::Existing();
    if (TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr) {
        s->updateType = type;
        s->unscaled = unscaledTime;
    }
    return *this;
}

Tween Tween::SetTarget(const Object* target) const {
    TweenManager* m = TweenManager::Existing();
    if (TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr) {
        // A null target clears both the flag and the handle, so an earlier target is no longer
        // followed.
        s->hasTarget = target != nullptr;
        s->target = target != nullptr ? target->Handle() : ObjectHandle{};
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    // Capture and From turn a relative end into an absolute one, so the setting has to come before
    // either. Sequences have no driver and ignore it.
    if (s != nullptr && s->driver != nullptr && !s->captured) {
        s->driver->SetRelative(relative);
    }
    return *this;
}

Tween Tween::SetSnapping(bool snapping) const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    // Unlike SetRelative this may come after capture, because drivers round only when they write.
    if (s != nullptr && s->driver != nullptr) {
        s->driver->SetSnapping(snapping);
    }
    return *this;
}

namespace {
// A null start swaps the direction: with the property at 2 and an end of 5, the tween runs from 5
// to 2. The driver writes the start value at once, without waiting for the first frame or the
// delay.
void ApplyFrom(TweenManager* m, TweenSlot* s, const TweenValue* start) {
    if (s == nullptr) {
        return;
    }
    if (s->driver == nullptr || s->rendered) {
        Log::Error(s->driver == nullptr ? "Tween.From: a sequence has no start value."
                                        : "Tween.From: the tween has already started playing.");
        return;
    }
    // On failure captured stays false, so the tween can still read its start normally and play
    // towards its end.
    if (!s->driver->From(start)) {
        Log::Error("Tween.From: the start value does not fit the animated property.");
        return;
    }
    // Stops a later capture from replacing the start value just set.
    s->captured = true;
    (void)m;
}
} // namespace

Tween Tween::From() const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    if (s != nullptr && m->TargetLost(*s)) {
        return *this; // nothing left to write to
    }
    ApplyFrom(m, s, nullptr);
    return *this;
}

Tween Tween::From(const TweenValue& start) const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    // The driver reads and writes the property immediately, so the target has to be checked before
    // it is called.
    if (s != nullptr && m->TargetLost(*s)) {
        return *this;
    }
    ApplyFrom(m, s, &start);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback, const Object* owner) const {
    TweenManager* m = TweenManager::Existing();
    if (TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr) {
        // Read before the move below, after which the state of callback is unspecified.
        s->hasOnUpdate = static_cast<bool>(callback);
        m->_pool.Cold(_index).onUpdate = MakeCallback(std::move(callback), owner);
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback, const Object* owner) const {
    TweenManager* m = TweenManager::Existing();
    if (m != nullptr && m->Live(*this) != nullptr) {
        m->_pool.Cold(_index).onComplete = MakeCallback(std::move(callback), owner);
    }
    return *this;
}

Tween Tween::OnKill(std::function<void()> callback, const Object* owner) const {
    TweenManager* m = TweenManager::Existing();
    if (m != nullptr && m->Live(*this) != nullptr) {
        m->_pool.Cold(_index).onKill = MakeCallback(std::move(callback), owner);
    }
    return *this;
}

void Tween::Kill(bool complete) const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    if (s == nullptr || RejectNested(*s, "Kill")) {
        return;
    }
    TweenManager::Scope scope(*m);
    // A lost target takes precedence over complete, so Finish is not called for an object that is
    // gone.
    if (m->TargetLost(*s)) {
        m->KillSlot(_index, false);
    } else if (complete) {
        m->Finish(_index);
    } else {
        m->KillSlot(_index, true);
    }
}

void Tween::Complete() const {
    // Shares Kill's rules, so a nested tween refuses this as well, and the warning names Kill.
    Kill(true);
}

void Tween::Pause() const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    if (s != nullptr && !RejectNested(*s, "Pause")) {
        s->paused = true;
    }
}

void Tween::Play() const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    if (s != nullptr && !RejectNested(*s, "Play")) {
        // Only the flag changes, so the position and any delay already waited are kept.
        s->paused = false;
    }
}

void Tween::TogglePause() const {
    TweenManager* m = TweenManager::Existing();
    TweenSlot* s = m != nullptr ? m->Live(*this) : nullptr;
    if (s != nullptr && !RejectNested(*s, "TogglePause")) {
        s->paused = !s->paused;
    }
}

} // namespace Platform
