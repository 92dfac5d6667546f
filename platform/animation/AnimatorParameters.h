#pragma once

#include "platform/animation/AnimationSet.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// One animator's parameter values, by name, for the set it runs. Names the set does not
// have, or a call of the wrong type, are a warning (once per set and name) and change nothing.
class AnimatorParameters {
public:
    AnimatorParameters() = default;
    AnimatorParameters(const AnimatorParameters& other);
    AnimatorParameters& operator=(const AnimatorParameters& other);

    // Starts from the set's defaults; values of parameters both sets share (same name
    // and type) carry over when `keep` is given. The set must outlive its use here (the
    // controller holds it).
    void Reset(const std::shared_ptr<AnimationSet>& set, const AnimatorParameters* keep = nullptr);

    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;

    float Value(int index) const { return Values()[static_cast<size_t>(index)]; }
    void Clear(int index) { Store(index, 0); }
    // Whether a value changed since the last call: until one does, the conditions over
    // them hold as they did.
    bool TakeChange() {
        bool changed = _changed;
        _changed = false;
        return changed;
    }
    bool Changed() const { return _changed; }

private:
    // Index of the parameter, or -1 after the warning.
    int Find(const std::string& name, AnimatorParameterType a, AnimatorParameterType b,
             const char* call) const;

    // A set's few values live inside the animator's state, read every frame by its
    // transitions: a horde's thousands of state machines then walk one dense block instead
    // of a heap allocation each. Sets with more parameters spill to the heap.
    static constexpr size_t InlineValues = 8;
    float* Values() { return _spilled ? _spilled.get() : _inline.data(); }
    const float* Values() const { return _spilled ? _spilled.get() : _inline.data(); }
    // A change is any change of the bits: -0 and 0 blend alike but are not the same value.
    void Store(int index, float value);

    const AnimationSet* _set = nullptr;
    std::array<float, InlineValues> _inline {};
    std::unique_ptr<float[]> _spilled;
    bool _changed = true;
};

} // namespace Platform
