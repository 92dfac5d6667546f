/*
 * Builds an AnimationSet from JSON, either from its own parameters, states and transitions or as a
 * copy of a base set with some clips replaced. The order parameters, states, transitions is fixed,
 * because each step resolves names into indices of the lists read before it. A faulty entry is
 * reported and left out while the rest of the set survives; only a missing name, an unusable base
 * or a lack of states yields no set. Clips and bases come from the AssetLibrary, so reading one
 * set can lead to reading another on the same thread.
 */
#include "platform/animation/AnimationSetReader.h"

#include "platform/animation/AnimationJson.h"
#include "platform/content/AssetLibrary.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

namespace {
using Type = AnimatorParameterType;
using Op = AnimationSet::Op;

struct OpName {
    const char* name;
    Op op;
};
// Names are compared exactly, so "Trigger" with a capital is not found.
constexpr OpName OpNames[] = {{"trigger", Op::Trigger},    {"true", Op::True}, {"false", Op::False},
                              {"greater", Op::Greater},    {"less", Op::Less}, {"equals", Op::Equals},
                              {"notEquals", Op::NotEquals}};

// The default branch covers the four comparisons, which need a number: "greater" fits a float or
// an int, while "equals" on a bool is refused.
bool OpFitsType(Op op, Type type) {
    switch (op) {
    case Op::Trigger:
        return type == Type::Trigger;
    case Op::True:
    case Op::False:
        return type == Type::Bool;
    default:
        return type == Type::Float || type == Type::Int;
    }
}

// The returned index is stored in blends and conditions, so the list must not be reordered or
// shortened once states have been read.
int FindParameter(const std::vector<AnimationSet::Parameter>& parameters, const std::string& name) {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Searches the accepted states, not the JSON array. If the second of three states was refused, the
// third has index 1.
int FindState(const std::vector<AnimationSet::State>& states, const std::string& name) {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The sets being read on this thread, outermost first, so an override set that
// (through its bases) names itself is caught instead of recursing forever.
std::vector<std::string>& BasesInProgress() {
    // One list per thread, so two threads that load the same base at once do not look like a
    // circle.
    thread_local std::vector<std::string> paths;
    return paths;
}

// Loading failures become an error at the key that named the clip, and the caller sees null.
// `path` receives the name as the content spelled it, which ReadOverride later uses to find the
// motions to replace.
std::shared_ptr<AnimationClip> LoadClip(const nlohmann::json& owner, const char* key,
                                        const std::string& where, ContentReport& report, std::string& path) {
    auto named = AnimationJson::String(owner, key, where, report);
    if (!named) {
        return nullptr;
    }
    try {
        path = *named;
        return AssetLibrary::Load<AnimationClip>(*named);
    } catch (const std::exception& ex) {
        report.Error(AnimationJson::Pointer(where, key),
                     std::string("the clip cannot be used: ") + ex.what());
        return nullptr;
    }
}
} // namespace

// A faulty parameter is left out, so blends and conditions that name it are later reported as
// well. An absent list is fine and gives a set without parameters.
std::vector<AnimationSet::Parameter> AnimationSetReader::ReadParameters(const nlohmann::json& set,
                                                                        ContentReport& report) {
    std::vector<AnimationSet::Parameter> out;
    const nlohmann::json* list = AnimationJson::Array(set, "parameters", "", report, MaxParameters, true);
    if (list == nullptr) {
        return out;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        std::string at = AnimationJson::Pointer("/parameters", i);
        const nlohmann::json& p = (*list)[i];
        if (!p.is_object()) {
            report.Error(at, "expected a parameter object with a name and a type");
            continue;
        }
        auto name = AnimationJson::String(p, "name", at, report);
        auto type = AnimationJson::String(p, "type", at, report);
        if (!name || !type) {
            continue;
        }
        // Lookups go by name and stop at the first match, so a second parameter of the same name
        // could never be reached.
        if (FindParameter(out, *name) >= 0) {
            report.Error(AnimationJson::Pointer(at, "name"),
                         "a parameter named '" + *name + "' exists already");
            continue;
        }
        AnimationSet::Parameter parameter{*name, Type::Float, 0};
        // Starts at 0 for triggers, which read no default. Once a default has been read, an empty
        // value means it was faulty.
        std::optional<float> value = 0.0f;
        if (*type == "float" || *type == "int") {
            parameter.type = *type == "float" ? Type::Float : Type::Int;
            value = AnimationJson::Number(p, "default", at, report, 0.0f);
            if (value && parameter.type == Type::Int) {
                // Rounds to the nearest whole number, halves away from zero: a default of 2.5
                // becomes 3 and -2.5 becomes -3.
                value = std::round(*value);
            }
        } else if (*type == "bool") {
            parameter.type = Type::Bool;
            auto b = AnimationJson::Bool(p, "default", at, report, false);
            // Keeps a failed read empty instead of letting it pass as false.
            value = b ? std::optional<float>(*b ? 1.0f : 0.0f) : std::nullopt;
        } else if (*type == "trigger") {
            parameter.type = Type::Trigger;
        } else {
            report.Error(AnimationJson::Pointer(at, "type"),
                         "'" + *type + "' is not float, int, bool or trigger");
            continue;
        }
        if (value) {
            parameter.defaultValue = *value;
            out.push_back(parameter);
        }
    }
    return out;
}

// On false `out` may be partly filled, so the caller has to discard it. The parameters must be
// complete by now, because a blend stores the index of its parameter.
bool AnimationSetReader::ReadState(const nlohmann::json& state, const std::string& where,
                                   const std::vector<AnimationSet::Parameter>& parameters,
                                   AnimationSet::State& out, ContentReport& report) {
    if (!state.is_object()) {
        report.Error(where, "expected a state object with a name");
        return false;
    }
    auto name = AnimationJson::String(state, "name", where, report);
    auto speed = AnimationJson::Number(state, "speed", where, report, 1.0f);
    if (!name || !speed) {
        return false;
    }
    // Only the size is limited, so negative speeds are accepted.
    if (std::fabs(*speed) > MaxSpeed) {
        report.Error(AnimationJson::Pointer(where, "speed"),
                     "the speed must lie within ±" + std::to_string(MaxSpeed));
        return false;
    }
    out.name = *name;
    out.speed = *speed;
    bool hasClip = state.contains("clip");
    bool hasBlend = state.contains("blend");
    // Equal flags mean that both keys are present or neither is; each case leaves unclear what to
    // play.
    if (hasClip == hasBlend) {
        report.Error(where, "a state plays either one \"clip\" or a \"blend\"");
        return false;
    }
    if (hasClip) {
        AnimationSet::Motion m;
        m.clip = LoadClip(state, "clip", where, report, m.clipPath);
        if (!m.clip) {
            return false;
        }
        // blendParameter keeps its -1 here, the mark of a state with a single clip.
        out.motions.push_back(std::move(m));
        return true;
    }
    std::string at = AnimationJson::Pointer(where, "blend");
    const nlohmann::json& blend = state["blend"];
    if (!blend.is_object()) {
        report.Error(at, "expected a blend object with a parameter and clips");
        return false;
    }
    auto parameter = AnimationJson::String(blend, "parameter", at, report);
    const nlohmann::json* clips = AnimationJson::Array(blend, "clips", at, report, MaxBlendClips, false);
    if (!parameter || clips == nullptr) {
        return false;
    }
    out.blendParameter = FindParameter(parameters, *parameter);
    // The index is tested before it is used. An int parameter is refused here too, although it
    // holds a number.
    if (out.blendParameter < 0 || parameters[static_cast<size_t>(out.blendParameter)].type != Type::Float) {
        report.Error(AnimationJson::Pointer(at, "parameter"),
                     "'" + *parameter + "' is not a float parameter");
        return false;
    }
    std::string clipsAt = AnimationJson::Pointer(at, "clips");
    // Remembers a failure while the loop goes on, so all bad entries are reported in one pass.
    bool ok = true;
    for (size_t i = 0; i < clips->size(); ++i) {
        std::string entryAt = AnimationJson::Pointer(clipsAt, i);
        const nlohmann::json& entry = (*clips)[i];
        if (!entry.is_object()) {
            report.Error(entryAt, "expected a blend entry with a clip and a threshold");
            ok = false;
            continue;
        }
        AnimationSet::Motion m;
        auto threshold = AnimationJson::Number(entry, "threshold", entryAt, report);
        // Loaded even if the threshold is missing, so that both problems of an entry show up
        // together.
        m.clip = LoadClip(entry, "clip", entryAt, report, m.clipPath);
        if (!m.clip || !threshold) {
            ok = false;
            continue;
        }
        m.threshold = *threshold;
        out.motions.push_back(std::move(m));
    }
    // Reached by an empty "clips" array as well as by one whose entries all failed.
    if (out.motions.empty()) {
        report.Error(clipsAt, "a blend needs at least one usable clip");
        return false;
    }
    // A blend with a bad entry would play something else than authored; leave the state out.
    return ok;
}

std::vector<AnimationSet::State>
AnimationSetReader::ReadStates(const nlohmann::json& set,
                               const std::vector<AnimationSet::Parameter>& parameters,
                               ContentReport& report) {
    std::vector<AnimationSet::State> out;
    const nlohmann::json* list = AnimationJson::Array(set, "states", "", report, MaxStates, false);
    if (list == nullptr) {
        return out;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        std::string at = AnimationJson::Pointer("/states", i);
        // Fresh for each entry, since a refused state may leave clips or a blend parameter behind.
        AnimationSet::State state;
        if (!ReadState((*list)[i], at, parameters, state, report)) {
            continue;
        }
        // Transitions find states by name, so the first of two equal names stays and the later one
        // is reported.
        if (FindState(out, state.name) >= 0) {
            report.Error(AnimationJson::Pointer(at, "name"),
                         "a state named '" + state.name + "' exists already");
            continue;
        }
        out.push_back(std::move(state));
    }
    return out;
}

bool AnimationSetReader::ReadCondition(const nlohmann::json& condition, const std::string& where,
                                       const std::vector<AnimationSet::Parameter>& parameters,
                                       AnimationSet::Condition& out, ContentReport& report) {
    if (!condition.is_object()) {
        report.Error(where, "expected a condition object with a parameter and an op");
        return false;
    }
    auto parameter = AnimationJson::String(condition, "parameter", where, report);
    auto op = AnimationJson::String(condition, "op", where, report);
    if (!parameter || !op) {
        return false;
    }
    // Has to be resolved before the op, whose check depends on the type of the parameter.
    out.parameter = FindParameter(parameters, *parameter);
    if (out.parameter < 0) {
        report.Error(AnimationJson::Pointer(where, "parameter"),
                     "there is no parameter '" + *parameter + "'");
        return false;
    }
    auto known =
        std::find_if(std::begin(OpNames), std::end(OpNames), [&](const OpName& o) { return *op == o.name; });
    if (known == std::end(OpNames)) {
        report.Error(AnimationJson::Pointer(where, "op"), "'" + *op + "' is not a condition op");
        return false;
    }
    out.op = known->op;
    if (!OpFitsType(out.op, parameters[static_cast<size_t>(out.parameter)].type)) {
        report.Error(AnimationJson::Pointer(where, "op"),
                     "'" + *op + "' does not apply to the parameter '" + *parameter + "' of its type");
        return false;
    }
    // These ops are complete without a number, so a "value" key next to them is not read.
    if (out.op == Op::Trigger || out.op == Op::True || out.op == Op::False) {
        return true;
    }
    auto value = AnimationJson::Number(condition, "value", where, report);
    out.value = value.value_or(0);
    // Comparisons require a value: without one the condition fails, and the 0 stored above is not
    // used.
    return value.has_value();
}

// Resolves names against the states that were accepted, so a transition to a refused state is
// reported and dropped too.
std::vector<AnimationSet::Transition>
AnimationSetReader::ReadTransitions(const nlohmann::json& set, const std::vector<AnimationSet::State>& states,
                                    const std::vector<AnimationSet::Parameter>& parameters,
                                    ContentReport& report) {
    std::vector<AnimationSet::Transition> out;
    const nlohmann::json* list = AnimationJson::Array(set, "transitions", "", report, MaxTransitions, true);
    if (list == nullptr) {
        return out;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        std::string at = AnimationJson::Pointer("/transitions", i);
        const nlohmann::json& t = (*list)[i];
        if (!t.is_object()) {
            report.Error(at, "expected a transition object with from and to");
            continue;
        }
        // Compared again at the end of the loop body, so one error anywhere in this transition,
        // its conditions included, keeps it out.
        size_t before = report.Errors().size();
        AnimationSet::Transition transition;
        auto from = AnimationJson::String(t, "from", at, report);
        auto to = AnimationJson::String(t, "to", at, report);
        // "Any" leaves `from` at AnyState, so a state with that name cannot be chosen as a source.
        // As a target, "Any" is looked up like other names.
        if (from && *from != "Any") {
            transition.from = FindState(states, *from);
            // FindState returns -1, the same number as AnyState. Without this error a misspelt
            // source would become a transition from every state.
            if (transition.from < 0) {
                report.Error(AnimationJson::Pointer(at, "from"), "there is no usable state '" + *from + "'");
            }
        }
        if (to) {
            transition.to = FindState(states, *to);
            if (transition.to < 0) {
                report.Error(AnimationJson::Pointer(at, "to"), "there is no usable state '" + *to + "'");
            }
        }
        auto duration = AnimationJson::Number(t, "duration", at, report, 0.0f);
        if (duration && (*duration < 0 || *duration > AnimationClip::MaxLength)) {
            report.Error(AnimationJson::Pointer(at, "duration"),
                         "the cross-fade must last 0 to " + std::to_string(AnimationClip::MaxLength) + " s");
        }
        transition.duration = duration.value_or(0);
        // Looked up only when present, because Number reports an absent key if it has no fallback.
        // There is no upper bound of 1, so 1.5 is accepted.
        if (t.contains("exitTime")) {
            transition.exitTime = AnimationJson::Number(t, "exitTime", at, report);
            if (transition.exitTime && *transition.exitTime < 0) {
                report.Error(AnimationJson::Pointer(at, "exitTime"), "the exit time cannot be negative");
            }
        }
        auto toSelf = AnimationJson::Bool(t, "canTransitionToSelf", at, report, false);
        transition.canTransitionToSelf = toSelf.value_or(false);
        const nlohmann::json* conditions =
            AnimationJson::Array(t, "conditions", at, report, MaxConditions, true);
        if (conditions != nullptr) {
            for (size_t c = 0; c < conditions->size(); ++c) {
                AnimationSet::Condition condition;
                if (ReadCondition((*conditions)[c],
                                  AnimationJson::Pointer(AnimationJson::Pointer(at, "conditions"), c),
                                  parameters, condition, report)) {
                    transition.conditions.push_back(condition);
                }
            }
            // Tests the JSON array rather than the conditions read from it, so a transition whose
            // conditions all failed does not get this second, misleading error.
            if (conditions->empty() && !t.contains("exitTime")) {
                report.Error(at, "a transition without conditions needs an exitTime");
            }
        }
        // A transition missing a condition would fire when it should not: leave it out whole.
        if (report.Errors().size() == before) {
            out.push_back(std::move(transition));
        }
    }
    return out;
}

// Copies the states of the base and swaps clips in the copy; parameters, transitions and default
// state are taken over as they are. A replacement that fails is reported and the clip of the base
// stays in place.
std::shared_ptr<AnimationSet>
AnimationSetReader::ReadOverride(const nlohmann::json& set, const std::string& name, ContentReport& report) {
    auto basePath = AnimationJson::String(set, "base", "", report);
    if (!basePath) {
        return nullptr;
    }
    auto& inProgress = BasesInProgress();
    // Paths are compared as text. If A and B name each other, reading A lists B, reading B lists
    // A, and reading A again finds B in the list.
    if (std::find(inProgress.begin(), inProgress.end(), *basePath) != inProgress.end() ||
        static_cast<int>(inProgress.size()) >= MaxBaseDepth) {
        report.Error("/base", "the bases of '" + name + "' form a circle or nest deeper than " +
                                  std::to_string(MaxBaseDepth));
        return nullptr;
    }
    std::shared_ptr<AnimationSet> base;
    // Listed before the load, because a base that is itself an override checks the list while it
    // is being read.
    inProgress.push_back(*basePath);
    try {
        base = AssetLibrary::Load<AnimationSet>(*basePath);
    } catch (const std::exception& ex) {
        report.Error("/base", std::string("the base set cannot be used: ") + ex.what());
    }
    // Runs after a caught failure too. A path left behind would make a later use of the same base
    // look like a circle.
    inProgress.pop_back();
    if (!base) {
        return nullptr;
    }
    // A copy, as the base is shared with its other users. States are neither added, removed nor
    // moved below, so the indices in the transitions still fit.
    std::vector<AnimationSet::State> states = base->States();
    auto overrides = set.find("overrides");
    if (overrides != set.end() && (!overrides->is_object() || overrides->size() > MaxOverrides)) {
        report.Error("/overrides",
                     "expected an object of at most " + std::to_string(MaxOverrides) + " clip replacements");
    } else if (overrides != set.end()) {
        for (auto it = overrides->begin(); it != overrides->end(); ++it) {
            std::string path;
            // The key says which clip to replace, its value is the path of the new one.
            auto clip = LoadClip(*overrides, it.key().c_str(), "/overrides", report, path);
            if (!clip) {
                continue;
            }
            bool used = false;
            for (AnimationSet::State& s : states) {
                for (AnimationSet::Motion& m : s.motions) {
                    // Matches the path written in the content or the clip's own name. The loops do
                    // not stop at a match, so a clip used by several states is replaced in each.
                    if (m.clipPath == it.key() || m.clip->Name() == it.key()) {
                        m.clip = clip;
                        // Kept in step with the clip, so a set based on this one can name the new
                        // path in its own overrides.
                        m.clipPath = path;
                        used = true;
                    }
                }
            }
            if (!used) {
                report.Error(AnimationJson::Pointer("/overrides", it.key()),
                             "no clip of the base set has this path or name");
            }
        }
    }
    // The constructor binds the tracks again, which is needed because the new clips may move other
    // bones than those they replace.
    return std::make_shared<AnimationSet>(name, base->Parameters(), std::move(states), base->Transitions(),
                                          base->DefaultState());
}

std::shared_ptr<AnimationSet> AnimationSetReader::Read(const nlohmann::json& set, ContentReport& report) {
    auto name = AnimationJson::String(set, "name", "", report);
    if (!name) {
        return nullptr;
    }
    // A "base" key decides the whole form of the set: its own parameters, states, transitions and
    // default state are then not read.
    if (set.contains("base")) {
        return ReadOverride(set, *name, report);
    }
    auto parameters = ReadParameters(set, report);
    auto states = ReadStates(set, parameters, report);
    // The constructor throws when the default state does not exist, and with an empty list even
    // index 0 would not.
    if (states.empty()) {
        report.Error("/states", "the set has no usable state");
        return nullptr;
    }
    auto transitions = ReadTransitions(set, states, parameters, report);
    int defaultState = 0; // without one, the first state
    if (set.contains("defaultState")) {
        auto named = AnimationJson::String(set, "defaultState", "", report);
        // A "defaultState" that is not a non-empty string has been reported already and falls back
        // to the first state, so the message below is only reached with a name.
        defaultState = named ? FindState(states, *named) : 0;
        if (defaultState < 0) {
            report.Error("/defaultState", "there is no usable state '" + *named + "'; the set starts in '" +
                                              states.front().name + "'");
            defaultState = 0;
        }
    }
    return std::make_shared<AnimationSet>(*name, std::move(parameters), std::move(states),
                                          std::move(transitions), defaultState);
}

// Throws only when no set came out; one with reported problems but at least one usable state is
// returned.
std::shared_ptr<AnimationSet> AnimationSetReader::LoadFile(const std::filesystem::path& file) {
    ContentReport report(file.string());
    std::shared_ptr<AnimationSet> set;
    if (auto j = AnimationJson::ReadObjectFile(file, report)) {
        set = Read(*j, report);
    }
    if (!set) {
        // The last error is used because earlier ones may concern entries that were merely left
        // out, while the last one names the reason for giving up.
        throw std::runtime_error(report.Errors().empty()
                                     ? "'" + file.string() + "' is not a usable animation set"
                                     : report.Errors().back().Text());
    }
    return set;
}

} // namespace Platform
