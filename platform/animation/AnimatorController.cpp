/*
 * Keeps one state playing and turns elapsed time into state time, clip events and transitions.
 * Advance moves the fade clock first, then the state's time, raises the events in the span just
 * covered, and only then tests transitions. State time is a fraction of the state's blended length
 * and is not wrapped: 2.5 means two and a half plays. SetSet and Advance both go through Enter,
 * which resets that time and arms the fade that FadeWeight and TakeFadeStart report.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// A loop played faster than this many cycles in one frame raises each cycle's events
// only this often: a frame stall must not flood the listeners.
constexpr int MaxEventCyclesPerFrame = 4;
} // namespace

void AnimatorController::SetSet(std::shared_ptr<AnimationSet> set, float fadeSeconds) {
    bool hadSet = static_cast<bool>(_set);
    // Copied first because Reset overwrites _parameters. The copy refers to the old set by raw
    // pointer, so that set must stay alive until Reset returns.
    AnimatorParameters previous = _parameters;
    // The old set lives on until its values are carried over.
    std::shared_ptr<AnimationSet> old = std::move(_set);
    _set = std::move(set);
    _parameters.Reset(_set, hadSet ? &previous : nullptr);
    if (_set) {
        // The first set has no earlier pose to blend from, so it starts without a fade.
        Enter(_set->DefaultState(), hadSet ? fadeSeconds : 0.0f);
    }
}

const std::string& AnimatorController::CurrentStateName() const {
    static const std::string none;
    return _set ? _set->States()[static_cast<size_t>(_state)].name : none;
}

void AnimatorController::Enter(int state, float fadeSeconds) {
    _state = state;
    _normalized = 0;
    _fresh = true;
    if (fadeSeconds > 0) {
        _fadeDuration = fadeSeconds;
        _fadeElapsed = 0;
        _fadeStarted = true;
    } else {
        _fadeDuration = 0;
    }
}

float AnimatorController::FadeWeight() const {
    return _fadeDuration > 0 ? std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f) : 1.0f;
}

bool AnimatorController::TakeFadeStart() {
    bool started = _fadeStarted;
    _fadeStarted = false;
    return started;
}

int AnimatorController::ActiveMotions(WeightedMotion (&out)[2]) const {
    if (!_set) {
        return 0;
    }
    const AnimationSet::State& s = _set->States()[static_cast<size_t>(_state)];
    // Both motions are placed at the same fraction of their own clip, which keeps a blend in step:
    // at 0.5 a 1 s clip stands at 0.5 s and a 2 s clip at 1 s.
    auto at = [&](const AnimationSet::Motion& m, float weight) {
        const AnimationClip& clip = *m.clip;
        return WeightedMotion{&m, clip.LocalTime(_normalized * clip.Length()), weight};
    };
    if (s.blendParameter < 0 || s.motions.size() == 1) {
        out[0] = at(s.motions.front(), 1);
        return 1;
    }
    float v = _parameters.Value(s.blendParameter);
    if (v <= s.motions.front().threshold) {
        out[0] = at(s.motions.front(), 1);
        return 1;
    }
    if (v >= s.motions.back().threshold) {
        out[0] = at(s.motions.back(), 1);
        return 1;
    }
    size_t i = 0;
    // Relies on ascending thresholds. With 0, 2, 6 and a value of 3 the loop stops at i = 1, w is
    // (3 - 2) / 4 = 0.25, and the weights are 0.75 and 0.25.
    while (i + 2 < s.motions.size() && v >= s.motions[i + 1].threshold) {
        ++i;
    }
    const AnimationSet::Motion& a = s.motions[i];
    const AnimationSet::Motion& b = s.motions[i + 1];
    float span = b.threshold - a.threshold;
    float w = span > 0 ? (v - a.threshold) / span : 1.0f;
    out[0] = at(a, 1 - w);
    out[1] = at(b, w);
    return 2;
}

float AnimatorController::StateLength() const {
    WeightedMotion m[2];
    int n = ActiveMotions(m);
    float length = 0;
    for (int i = 0; i < n; ++i) {
        length += m[i].motion->clip->Length() * m[i].weight;
    }
    // The floor bounds the divisor in Advance. Above it, a 1 s clip at 0.75 and a 2 s clip at 0.25
    // give 1.25 s.
    return std::max(length, AnimationClip::MinLength);
}

bool AnimatorController::Settled() const {
    if (!_set || InFade() || _normalized < 1) {
        return false;
    }
    const AnimationSet::State& s = _set->States()[static_cast<size_t>(_state)];
    // A state with several motions never settles, since a parameter change can still move its
    // blend.
    return s.motions.size() == 1 && !s.motions.front().clip->Loop();
}

// Raises the events in (from, to], so one lying exactly on a frame boundary fires once. Only the
// heavier motion's clip is heard, the first on a tie. A set must be present, because the motion is
// dereferenced.
void AnimatorController::RaiseEvents(float from, float to, const EventSink& onEvent) const {
    WeightedMotion m[2];
    int n = ActiveMotions(m);
    const AnimationSet::Motion* dominant = m[0].motion;
    if (n == 2 && m[1].weight > m[0].weight) {
        dominant = m[1].motion;
    }
    const AnimationClip& clip = *dominant->clip;
    if (clip.Events().empty() || !onEvent || to <= from) {
        return;
    }
    if (!clip.Loop()) {
        from = std::min(from, 1.0f);
        to = std::min(to, 1.0f);
    }
    float firstCycle = std::floor(from);
    // A once-only clip has just cycle 0. Taking floor(to) at its end would add a cycle 1 and raise
    // the events at time 0 again.
    float lastCycle = clip.Loop() ? std::floor(to) : 0.0f;
    // From 0.5 to 10.2 this gives max(0, 10 - 3) = 7, so cycles 7 to 10 are raised.
    firstCycle = std::max(firstCycle, lastCycle - (MaxEventCyclesPerFrame - 1));
    for (float c = firstCycle; c <= lastCycle; ++c) {
        // A cycle entered by wrapping gets a lower bound of -1, which lets events at time 0 pass.
        // Going from 0.8 to 1.1 covers (0.8, 1] in cycle 0 and up to 0.1 in cycle 1. A fresh state
        // at 0 is treated the same way.
        bool startsHere = c == std::floor(from) && !(_fresh && from == 0);
        float lo = startsHere ? from - c : -1.0f;
        float hi = c == lastCycle ? to - c : 1.0f;
        for (const AnimationClip::ClipEvent& e : clip.Events()) {
            float at = e.time / clip.Length();
            if (at > lo && at <= hi) {
                onEvent(e.name);
            }
        }
    }
}

bool AnimatorController::Holds(const AnimationSet::Transition& t) const {
    if (t.from != AnimationSet::AnyState && t.from != _state) {
        return false;
    }
    if (t.from == AnimationSet::AnyState && t.to == _state && !t.canTransitionToSelf) {
        return false;
    }
    // Compared with unwrapped time, so an exit time of 0.75 stays met in later loops too.
    if (t.exitTime && _normalized < *t.exitTime) {
        return false;
    }
    for (const AnimationSet::Condition& c : t.conditions) {
        float v = _parameters.Value(c.parameter);
        bool ok = false;
        switch (c.op) {
        // Only read here. Advance clears triggers once the whole transition fires, so a failed
        // test does not use one up.
        case AnimationSet::Op::Trigger:
        case AnimationSet::Op::True:
            ok = v != 0;
            break;
        case AnimationSet::Op::False:
            ok = v == 0;
            break;
        case AnimationSet::Op::Greater:
            ok = v > c.value;
            break;
        case AnimationSet::Op::Less:
            ok = v < c.value;
            break;
        case AnimationSet::Op::Equals:
            ok = v == c.value;
            break;
        case AnimationSet::Op::NotEquals:
            ok = v != c.value;
            break;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

void AnimatorController::Advance(float seconds, const EventSink& onEvent) {
    // A paused clock holds everything, transitions included: a trigger set meanwhile waits.
    if (!_set || !(seconds > 0)) {
        return;
    }
    if (_fadeDuration > 0) {
        _fadeElapsed += seconds;
        if (_fadeElapsed >= _fadeDuration) {
            _fadeDuration = 0;
        }
    }
    float speed = _set->States()[static_cast<size_t>(_state)].speed;
    float previous = _normalized;
    // Played backwards, a state's time stops at its start.
    _normalized = std::max(0.0f, _normalized + seconds * speed / StateLength());
    RaiseEvents(previous, _normalized, onEvent);
    // Must come before the transitions, because Enter sets it again for the new state.
    _fresh = false;
    for (const AnimationSet::Transition& t : _set->Transitions()) {
        if (!Holds(t)) {
            continue;
        }
        for (const AnimationSet::Condition& c : t.conditions) {
            if (c.op == AnimationSet::Op::Trigger) {
                _parameters.Clear(c.parameter);
            }
        }
        Enter(t.to, t.duration);
        // The loop ends here because _state has changed; the new state's own transitions wait for
        // the next Advance.
        break;
    }
}

} // namespace Platform
