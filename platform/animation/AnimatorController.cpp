#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    ++_entries;
    _normalized = 0;
    _fresh = true;
    _measured = false;
    _quiet = false;
    _eventAhead = false;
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

void AnimatorController::Measure() {
    WeightedMotion m[2];
    int n = ActiveMotions(m);
    float length = 0;
    for (int i = 0; i < n; ++i) {
        length += m[i].motion->clip->Length() * m[i].weight;
    }
    _length = std::max(length, AnimationClip::MinLength);
    _speed = _set->States()[static_cast<size_t>(_state)].speed;
    const AnimationSet::Motion* dominant = m[0].motion;
    if (n == 2 && m[1].weight > m[0].weight) {
        dominant = m[1].motion;
    }
    _eventClip = dominant->clip.get();
    _measured = true;
    _eventAhead = false;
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

bool AnimatorController::Waiting() const {
    if (!Settled() || !_measured || _fresh || _fadeStarted || _parameters.Changed()) {
        return false;
    }
    // Quiet for good: every transition left waits on a parameter, none on the time.
    if (!_quiet || _quietUntil != std::numeric_limits<float>::infinity()) {
        return false;
    }
    // Past the end a once-only clip raises nothing more, once that is known.
    return _eventClip->Events().empty() ||
           (_eventAhead && _nextEventAt == std::numeric_limits<float>::infinity());
}

bool AnimatorController::QuietRoom(int steps, double& room, float& rate) const {
    if (!_set || !_measured || _fresh || _fadeStarted || InFade() || _parameters.Changed() || !_quiet) {
        return false;
    }
    rate = _speed / _length;
    if (!(rate > 0) || !std::isfinite(rate)) {
        return false;
    }
    // The time must stay below each of these; they mirror the checks Advance makes.
    double limit = _quietUntil;
    const AnimationClip& clip = *_eventClip;
    if (!clip.Events().empty()) {
        if (!_eventAhead) {
            return false;
        }
        if (clip.Loop()) {
            // Within the cycle (to - cycle is exact there) and short of its next event.
            limit = std::min({limit, static_cast<double>(_eventCycle) + 1.0,
                              static_cast<double>(_eventCycle) + static_cast<double>(_nextEventAt)});
        } else if (_nextEventAt <= 1.0f) {
            limit = std::min(limit, static_cast<double>(_nextEventAt));
        }
    }
    if (!std::isfinite(limit)) {
        room = std::numeric_limits<double>::infinity();
        return true;
    }
    // Each advance rounds its sum by at most half a unit of the last place of the time it
    // reaches, which stays below the limit.
    float ulp = std::nextafter(static_cast<float>(limit), std::numeric_limits<float>::infinity()) -
                static_cast<float>(limit);
    room =
        limit - static_cast<double>(_normalized) - static_cast<double>(steps + 1) * static_cast<double>(ulp);
    return room > 0;
}

bool AnimatorController::EventMayFall(float to) const {
    const AnimationClip& clip = *_eventClip;
    if (clip.Events().empty()) {
        return false;
    }
    if (!_eventAhead) {
        return true;
    }
    // Within the cycle of the last frame, this frame passes the events between its time
    // then and now, none of which lies before the next one.
    if (!clip.Loop()) {
        return !(std::min(to, 1.0f) < _nextEventAt);
    }
    // In that cycle is floor(to) == cycle, without the call (and, where cycle + 1 cannot
    // be told from cycle, never: the raising then works it out).
    if (!(to >= _eventCycle && to < _eventCycle + 1.0f)) {
        return true;
    }
    return !(to - _eventCycle < _nextEventAt);
}

void AnimatorController::NoteNextEvent(const AnimationClip& clip, float to) {
    // As the raising below works it out, so a frame that stays short of the next event
    // is known to raise nothing.
    _eventCycle = clip.Loop() ? std::floor(to) : 0.0f;
    float reached = clip.Loop() ? to - _eventCycle : std::min(to, 1.0f);
    _nextEventAt = std::numeric_limits<float>::infinity();
    for (const AnimationClip::ClipEvent& e : clip.Events()) {
        float at = e.time / clip.Length();
        if (at > reached) {
            _nextEventAt = std::min(_nextEventAt, at);
        }
    }
    _eventAhead = true;
}

void AnimatorController::RaiseEvents(float from, float to, const EventSink& onEvent) {
    const AnimationClip& clip = *_eventClip;
    if (clip.Events().empty()) {
        return;
    }
    // Before any listener runs: one may enter another state, which forgets it.
    NoteNextEvent(clip, to);
    if (!onEvent || to <= from) {
        return;
    }
    if (!clip.Loop()) {
        from = std::min(from, 1.0f);
        to = std::min(to, 1.0f);
    }
    float firstCycle = std::floor(from);
    float lastCycle = clip.Loop() ? std::floor(to) : 0.0f;
    firstCycle = std::max(firstCycle, lastCycle - (MaxEventCyclesPerFrame - 1));
    for (float c = firstCycle; c <= lastCycle; ++c) {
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

bool AnimatorController::ConditionsHold(const AnimationSet::Transition& t) const {
    for (const AnimationSet::Condition& c : t.conditions) {
        float v = _parameters.Value(c.parameter);
        bool ok = false;
        switch (c.op) {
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

void AnimatorController::CheckTransitions() {
    const std::vector<AnimationSet::Transition>& transitions = _set->Transitions();
    float wake = std::numeric_limits<float>::infinity();
    for (int i : _set->TransitionsFrom(_state)) {
        const AnimationSet::Transition& t = transitions[static_cast<size_t>(i)];
        if (t.exitTime && _normalized < *t.exitTime) {
            wake = std::min(wake, *t.exitTime);
            continue;
        }
        if (!ConditionsHold(t)) {
            continue;
        }
        for (const AnimationSet::Condition& c : t.conditions) {
            if (c.op == AnimationSet::Op::Trigger) {
                _parameters.Clear(c.parameter);
            }
        }
        Enter(t.to, t.duration);
        return;
    }
    // Until then (never, for a state played backwards) only a parameter change lets one fire.
    _quiet = true;
    _quietUntil = wake;
}

void AnimatorController::Advance(float seconds, const EventSink& onEvent) {
    // A paused clock holds everything, transitions included: a trigger set meanwhile waits.
    if (!_set || !(seconds > 0)) {
        return;
    }
    // A parameter set since the last frame may change the blend, and so the length.
    if (_parameters.TakeChange()) {
        _measured = false;
        _quiet = false;
    }
    if (!_measured) {
        Measure();
    }
    if (_fadeDuration > 0) {
        _fadeElapsed += seconds;
        if (_fadeElapsed >= _fadeDuration) {
            _fadeDuration = 0;
        }
    }
    float previous = _normalized;
    _normalized = TimeAfter(seconds);
    if (EventMayFall(_normalized)) {
        RaiseEvents(previous, _normalized, onEvent);
    }
    _fresh = false;
    // A listener of those events may have set one: the transitions see it now, the
    // length next frame.
    if (_parameters.TakeChange()) {
        _measured = false;
        _quiet = false;
    }
    if (!_quiet || !(_normalized < _quietUntil)) {
        CheckTransitions();
    }
}

} // namespace Platform
