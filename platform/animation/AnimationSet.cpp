/*
 * Validates a state machine's description once, at construction, then derives two tables from it:
 * the distinct bones its clips move, and the transitions that can leave each state. States,
 * parameters and bones are referred to by their position in a vector, so the lookups by name hand
 * back such an index. The checks come first because the derived tables follow clip pointers and
 * state numbers without testing them again.
 */
#include "platform/animation/AnimationSet.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

AnimationSet::AnimationSet(std::string name, std::vector<Parameter> parameters, std::vector<State> states,
                           std::vector<Transition> transitions, int defaultState)
    : _name(std::move(name)), _parameters(std::move(parameters)), _states(std::move(states)),
      _transitions(std::move(transitions)), _defaultState(defaultState) {
    auto badState = [&](int i) { return i < 0 || i >= static_cast<int>(_states.size()); };
    auto badParameter = [&](int i) { return i < 0 || i >= static_cast<int>(_parameters.size()); };
    // A set without states fails here too, since no index is in range.
    if (badState(_defaultState)) {
        throw std::invalid_argument("animation set '" + _name + "': the default state does not exist");
    }
    for (State& s : _states) {
        if (s.motions.empty() || (s.blendParameter != -1 && badParameter(s.blendParameter))) {
            throw std::invalid_argument("animation set '" + _name + "', state '" + s.name +
                                        "': a state needs a clip, and a blend an existing parameter");
        }
        for (const Motion& m : s.motions) {
            if (!m.clip) {
                throw std::invalid_argument("animation set '" + _name + "', state '" + s.name +
                                            "' lacks a clip");
            }
        }
        // Motions with equal thresholds keep their given order; thresholds 1, 0, 0.5 become 0,
        // 0.5, 1.
        std::stable_sort(s.motions.begin(), s.motions.end(),
                         [](const Motion& a, const Motion& b) { return a.threshold < b.threshold; });
    }
    for (const Transition& t : _transitions) {
        // AnyState is -1, which badState would reject, so only the source is excused; the target
        // must be a real state.
        if ((t.from != AnyState && badState(t.from)) || badState(t.to)) {
            throw std::invalid_argument("animation set '" + _name + "': a transition names a missing state");
        }
        for (const Condition& c : t.conditions) {
            if (badParameter(c.parameter)) {
                throw std::invalid_argument("animation set '" + _name +
                                            "': a condition names a missing parameter");
            }
        }
    }
    BindTracks();
    ListTransitionsFrom();
}

void AnimationSet::ListTransitionsFrom() {
    _transitionsFrom.assign(_states.size(), {});
    for (size_t state = 0; state < _states.size(); ++state) {
        int s = static_cast<int>(state);
        for (size_t i = 0; i < _transitions.size(); ++i) {
            const Transition& t = _transitions[i];
            // With three states, an any-state transition to 1 that may not re-enter is listed for
            // 0 and 2. One going from 1 to 1 is listed for 1 whatever its flag says.
            bool leaves = t.from == AnyState ? t.to != s || t.canTransitionToSelf : t.from == s;
            if (leaves) {
                _transitionsFrom[state].push_back(static_cast<int>(i));
            }
        }
    }
}

// Bones are numbered in order of first appearance: tracks hip, knee in one clip and knee, foot in
// the next give trackBones 0, 1 and 1, 2.
void AnimationSet::BindTracks() {
    for (State& s : _states) {
        for (Motion& m : s.motions) {
            m.trackBones.clear();
            for (const AnimationClip::Track& t : m.clip->Tracks()) {
                auto it = std::find(_bones.begin(), _bones.end(), t.bone);
                if (it == _bones.end()) {
                    _bones.push_back(t.bone);
                    // The push may reallocate the vector, so the iterator is taken afresh.
                    it = _bones.end() - 1;
                }
                m.trackBones.push_back(static_cast<int>(it - _bones.begin()));
            }
        }
    }
}

// The first of several equal names wins. A miss returns -1, the same value as AnyState, so check
// it before using it as a transition's source.
int AnimationSet::FindState(const std::string& name) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimationSet::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace Platform
