#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/reflect/Asset.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A state machine over clips: named parameters, states that play one clip or blend
// clips along a float parameter, and the transitions between them. Shared by every
// animator that runs it; animators keep their own parameter values and times.
class AnimationSet : public Asset {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultValue = 0; // bools and triggers: 0 or 1
    };
    struct Motion {
        std::shared_ptr<AnimationClip> clip;
        std::string clipPath; // as the content named it; empty for clips made in code
        float threshold = 0;
        std::vector<int> trackBones; // per track of the clip, its index in Bones()
    };
    struct State {
        std::string name;
        float speed = 1;
        int blendParameter = -1;     // a float parameter, or -1 for a single clip
        std::vector<Motion> motions; // sorted by threshold when blended
    };
    enum class Op { Trigger, True, False, Greater, Less, Equals, NotEquals };
    struct Condition {
        int parameter = 0;
        Op op = Op::Trigger;
        float value = 0;
    };
    static constexpr int AnyState = -1;
    struct Transition {
        int from = AnyState;
        int to = 0;
        float duration = 0;
        std::optional<float> exitTime; // normalised time of the source state
        bool canTransitionToSelf = false;
        std::vector<Condition> conditions;
    };

    // Throws std::invalid_argument when a state, parameter or default index is out of range.
    AnimationSet(std::string name, std::vector<Parameter> parameters, std::vector<State> states,
                 std::vector<Transition> transitions, int defaultState);

    const std::string& Name() const { return _name; }
    const std::vector<Parameter>& Parameters() const { return _parameters; }
    const std::vector<State>& States() const { return _states; }
    const std::vector<Transition>& Transitions() const { return _transitions; }
    int DefaultState() const { return _defaultState; }
    // Every bone some clip of the set moves, each once.
    const std::vector<std::string>& Bones() const { return _bones; }

    // The transitions that can leave a state, in the set's order: its own and the
    // any-state ones, less an any-state one into the state itself that may not re-enter it.
    const std::vector<int>& TransitionsFrom(int state) const {
        return _transitionsFrom[static_cast<size_t>(state)];
    }

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;

private:
    void BindTracks();
    void ListTransitionsFrom();

    std::string _name;
    std::vector<Parameter> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    int _defaultState;
    std::vector<std::string> _bones;
    std::vector<std::vector<int>> _transitionsFrom; // per state
};

} // namespace Platform
