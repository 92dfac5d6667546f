/*
 * Keeps an animator's parameters as one array of floats, whatever their type, indexed in the order
 * of the set's own parameter list. The by-name setters and getters go through Find, which checks
 * the type and yields the index; writes then end in Store, which raises the changed flag that
 * TakeChange hands out and lowers. Reset lays the array out for a set and has to come first: with
 * no set, the setters do nothing and the getters return 0 or false.
 */
#include "platform/animation/AnimatorParameters.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <set>

namespace Platform {

namespace {
using Type = AnimatorParameterType;

// A horde runs one set on thousands of animators: one warning per set and name is enough.
bool FirstWarning(const std::string& set, const std::string& name) {
    // Shared by all animators in the process, hence the lock. The key is the set's name, so two
    // sets of the same name share their warnings.
    static std::mutex lock;
    static std::set<std::pair<std::string, std::string>> warned;
    std::lock_guard<std::mutex> guard(lock);
    return warned.emplace(set, name).second;
}
} // namespace

AnimatorParameters::AnimatorParameters(const AnimatorParameters& other) {
    *this = other;
}

AnimatorParameters& AnimatorParameters::operator=(const AnimatorParameters& other) {
    // Assigning to itself must stop here: resetting _spilled below would free the very values to
    // be copied.
    if (this == &other) {
        return *this;
    }
    _set = other._set;
    _inline = other._inline;
    _changed = true;
    _spilled.reset();
    if (other._spilled) {
        size_t count = other._set->Parameters().size();
        _spilled = std::make_unique<float[]>(count);
        std::copy(other._spilled.get(), other._spilled.get() + count, _spilled.get());
    }
    return *this;
}

void AnimatorParameters::Reset(const std::shared_ptr<AnimationSet>& set, const AnimatorParameters* keep) {
    // Values are gathered in a local list before any member changes, so `keep` may be this very
    // object.
    std::vector<float> values;
    if (set) {
        for (const AnimationSet::Parameter& p : set->Parameters()) {
            // A trigger starts unset whatever its default, though one still set in `keep` carries
            // over like other values.
            float v = p.type == Type::Trigger ? 0.0f : p.defaultValue;
            if (keep != nullptr && keep->_set) {
                int old = keep->_set->FindParameter(p.name);
                if (old >= 0 && keep->_set->Parameters()[static_cast<size_t>(old)].type == p.type) {
                    v = keep->Value(old);
                }
            }
            values.push_back(v);
        }
    }
    _set = set.get();
    _changed = true;
    _inline.fill(0);
    _spilled.reset();
    // Eight values still fit inline; a ninth moves all of them to the heap.
    if (values.size() > InlineValues) {
        _spilled = std::make_unique<float[]>(values.size());
        std::copy(values.begin(), values.end(), _spilled.get());
    } else {
        std::copy(values.begin(), values.end(), _inline.begin());
    }
}

void AnimatorParameters::Store(int index, float value) {
    float& slot = Values()[static_cast<size_t>(index)];
    if (std::bit_cast<uint32_t>(slot) != std::bit_cast<uint32_t>(value)) {
        slot = value;
        _changed = true;
    }
}

int AnimatorParameters::Find(const std::string& name, Type a, Type b, const char* call) const {
    int i = _set ? _set->FindParameter(name) : -1;
    if (i >= 0) {
        Type t = _set->Parameters()[static_cast<size_t>(i)].type;
        // Two accepted types let GetBool read triggers too; the other callers pass the same type
        // twice.
        if (t == a || t == b) {
            return i;
        }
    }
    std::string setName = _set ? _set->Name() : std::string();
    if (FirstWarning(setName, name)) {
        Log::Warning(std::string("Animator.") + call + ": " +
                     (i >= 0 ? "parameter '" + name + "' has another type"
                             : "the animation set '" + setName + "' has no parameter '" + name + "'"));
    }
    return -1;
}

void AnimatorParameters::SetFloat(const std::string& name, float value) {
    int i = Find(name, Type::Float, Type::Float, "SetFloat");
    // A NaN or infinity is dropped without a warning and the old value stays.
    if (i >= 0 && std::isfinite(value)) {
        Store(i, value);
    }
}

void AnimatorParameters::SetInteger(const std::string& name, int value) {
    int i = Find(name, Type::Int, Type::Int, "SetInteger");
    if (i >= 0) {
        Store(i, static_cast<float>(value));
    }
}

void AnimatorParameters::SetBool(const std::string& name, bool value) {
    int i = Find(name, Type::Bool, Type::Bool, "SetBool");
    if (i >= 0) {
        Store(i, value ? 1.0f : 0.0f);
    }
}

void AnimatorParameters::SetTrigger(const std::string& name) {
    int i = Find(name, Type::Trigger, Type::Trigger, "SetTrigger");
    if (i >= 0) {
        // Setting a trigger that is already set does not count as a change.
        Store(i, 1);
    }
}

void AnimatorParameters::ResetTrigger(const std::string& name) {
    int i = Find(name, Type::Trigger, Type::Trigger, "ResetTrigger");
    if (i >= 0) {
        Store(i, 0);
    }
}

float AnimatorParameters::GetFloat(const std::string& name) const {
    int i = Find(name, Type::Float, Type::Float, "GetFloat");
    return i >= 0 ? Value(i) : 0.0f;
}

int AnimatorParameters::GetInteger(const std::string& name) const {
    int i = Find(name, Type::Int, Type::Int, "GetInteger");
    return i >= 0 ? static_cast<int>(Value(i)) : 0;
}

bool AnimatorParameters::GetBool(const std::string& name) const {
    int i = Find(name, Type::Bool, Type::Trigger, "GetBool");
    return i >= 0 && Value(i) != 0;
}

} // namespace Platform
