#pragma once

#include "platform/animation/AnimationSet.h"
#include "platform/animation/AnimatorParameters.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace Platform {

// The state machine of one animator, without any scene: which state plays, how far
// into it, and the cross-fade into it. Each Advance moves the state's time, raises
// the clip events passed, then fires at most one transition (the first, in the set's
// order, whose source, exit time and conditions all hold).
//
// A horde's state machines mostly wait: what a state's time runs at, which clip's
// events it raises and whether a transition can fire change only when the state or a
// parameter does, or (for a transition) its exit time is reached. Each is worked out
// then and kept, so a waiting state machine only moves its time; the results are those
// of working everything out every frame.
class AnimatorController {
public:
    struct WeightedMotion {
        const AnimationSet::Motion* motion = nullptr;
        float clipTime = 0; // seconds into the motion's clip
        float weight = 0;
    };
    // The listener of one advance's events, borrowed for the call rather than copied: a
    // horde advances thousands of state machines a frame, few of which raise anything.
    // Made from a named callable only, so it cannot outlive a temporary.
    class EventSink {
    public:
        EventSink() = default;
        template <class F>
        requires(!std::is_same_v<std::remove_cv_t<F>, EventSink> &&
                 std::is_invocable_v<const F&, const std::string&>) EventSink(F& listener)
            : _listener(&listener),
              _call([](const void* l, const std::string& name) { (*static_cast<const F*>(l))(name); }) {}
        explicit operator bool() const { return _call != nullptr; }
        void operator()(const std::string& name) const { _call(_listener, name); }

    private:
        const void* _listener = nullptr;
        void (*_call)(const void*, const std::string&) = nullptr;
    };

    // Starts the set's default state. With a fade the pose blends from where it is;
    // values of parameters both sets share carry over.
    void SetSet(std::shared_ptr<AnimationSet> set, float fadeSeconds);
    const std::shared_ptr<AnimationSet>& Set() const { return _set; }
    AnimatorParameters& Parameters() { return _parameters; }
    const AnimatorParameters& Parameters() const { return _parameters; }

    void Advance(float seconds, const EventSink& onEvent);
    // Whether nothing but the time can change until a parameter is set or another set is
    // given: a once-only state held at its end, every event of it behind, and no
    // transition that its time can bring. Advancing it then only moves the time, which
    // AdvanceWaiting does alone, bit for bit as Advance would.
    bool Waiting() const;
    // How far (in normalised time) the time may run, at `rate` normalised time a second,
    // with each advance raising nothing and firing nothing, as long as no parameter is
    // set: short of the next event, of the loop's next cycle and of the earliest exit
    // time, less what the rounding of `steps` advances can add. False when that is not
    // known (a fade, a change not yet seen, an event not yet placed, time not running
    // forward). Advancing it that far then only moves the time, as AdvanceWaiting does.
    bool QuietRoom(int steps, double& room, float& rate) const;
    // Steps `count` advances of `seconds(i)` each: the time kept in a register between
    // them, which is all that makes it quicker than one call a step.
    template <class Seconds> void AdvanceWaiting(size_t count, Seconds seconds) {
        float time = _normalized;
        for (size_t i = 0; i < count; ++i) {
            float s = seconds(i);
            if (s > 0) {
                time = TimeFrom(time, s);
            }
        }
        _normalized = time;
    }

    // -1 before a set is given.
    int CurrentState() const { return _set ? _state : -1; }
    const std::string& CurrentStateName() const;
    float NormalizedTime() const { return _normalized; }
    bool InFade() const { return _fadeDuration > 0; }
    // How much of the pose is the current state's during a fade (1 otherwise).
    float FadeWeight() const;
    // True once after a fade began: the pose to fade from must be taken now.
    bool TakeFadeStart();
    bool FadeStarting() const { return _fadeStarted; }
    // The current state's clips with their weights (one or two), in `out`; returns how many.
    int ActiveMotions(WeightedMotion (&out)[2]) const;
    // A once-only clip played to its end with no fade: the pose no longer changes.
    bool Settled() const;
    // Counts the states entered (the set's default included): a pose held at the end of
    // one state is not the pose of the next, even where no fade joins them.
    uint32_t Entries() const { return _entries; }

private:
    // Played backwards, a state's time stops at its start.
    float TimeAfter(float seconds) const { return TimeFrom(_normalized, seconds); }
    float TimeFrom(float time, float seconds) const {
        return std::max(0.0f, time + seconds * _speed / _length);
    }
    void Enter(int state, float fadeSeconds);
    bool ConditionsHold(const AnimationSet::Transition& t) const;
    // The state's length and the clip whose events it raises, for the parameters as they are.
    void Measure();
    // Fires the first transition that holds; when none does, waits until the earliest
    // exit time not yet reached.
    void CheckTransitions();
    // False when the time reached is known to raise no event: still short of the next one.
    bool EventMayFall(float to) const;
    void NoteNextEvent(const AnimationClip& clip, float to);
    void RaiseEvents(float from, float to, const EventSink& onEvent);

    std::shared_ptr<AnimationSet> _set;
    AnimatorParameters _parameters;
    // Packed with the flags last: a horde's controllers are read every frame.
    int _state = 0;
    float _normalized = 0;
    float _fadeDuration = 0;
    float _fadeElapsed = 0;
    // Kept from Measure while the state and parameters stay.
    float _speed = 1;
    float _length = AnimationClip::MinLength;
    const AnimationClip* _eventClip = nullptr;
    // No transition can fire before the state's time reaches this, unless a parameter changes.
    float _quietUntil = 0;
    // The next event of the clip after the last frame's time, within that frame's cycle.
    float _nextEventAt = 0;
    float _eventCycle = 0;
    uint32_t _entries = 0;
    bool _measured = false;
    bool _quiet = false;
    bool _eventAhead = false;
    bool _fresh = true; // nothing of the state has played yet, so events at time 0 are still due
    bool _fadeStarted = false;
};

} // namespace Platform
