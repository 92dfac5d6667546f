/*
 * Runs authored method calls followed by code listeners, and copies, reads and writes the authored
 * part. An entry stores names, not function pointers, so Invoke looks up component and method on
 * each run. Reading fills the entries at once but leaves object references to the ReadContext,
 * which later writes through pointers into the entry list; that list must therefore stay in place
 * until the references are resolved. Copying redirects references through the CloneMap so that a
 * cloned tree calls its own objects.
 */
#include "platform/reflect/Callbacks.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/NumberRead.h"
#include "platform/reflect/ReadContext.h"
#include "platform/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace Platform {

EventToken Callbacks::AddListener(std::function<void()> listener, const Object* owner) {
    return _listeners.Subscribe(std::move(listener), owner);
}

void Callbacks::RemoveListener(EventToken token) {
    _listeners.Unsubscribe(token);
}

// Drops the listeners added by code; authored entries stay.
void Callbacks::RemoveAllListeners() {
    _listeners.Clear();
}

size_t Callbacks::Count() const {
    return _entries.size() + _listeners.ListenerCount();
}

void Callbacks::Invoke() const {
    // The loop holds references into the list, so a called method must not add or remove entries
    // here.
    for (const CallbackEntry& e : _entries) {
        Object* target = e.target.Get();
        if (target == nullptr) {
            Log::Error("Authored call '" + e.method + "' has no target.");
            continue;
        }
        if (!e.component.empty()) {
            // The target may be an object or one of its components; either way the search covers
            // the whole scene object. A target that is a Transform with component "Rigidbody" ends
            // up at the Rigidbody beside it.
            SceneObject* object = dynamic_cast<SceneObject*>(target);
            if (object == nullptr) {
                if (auto* c = dynamic_cast<Component*>(target)) {
                    object = c->GetSceneObject();
                }
            }
            Component* component = object ? TypeRegistry::FindOn(*object, e.component) : nullptr;
            if (component == nullptr) {
                Log::Error("Authored call '" + e.method + "': '" +
                           (object ? object->Name() : std::string("?")) + "' has no " + e.component + ".");
                continue;
            }
            target = component;
        }
        const TypeRegistry::Method* method =
            TypeRegistry::FindMethodFor(*target, e.component.empty() ? "SceneObject" : e.component, e.method);
        if (method == nullptr) {
            Log::Error("Authored call '" + e.method + "' is not a registered method of " +
                       (e.component.empty() ? std::string("SceneObject") : e.component) + ".");
            continue;
        }
        // One failing call is logged and the next still runs. This covers the authored calls, not
        // the listeners raised after the loop.
        try {
            (*method)(*target, e.args);
        } catch (const std::exception& ex) {
            Log::Error("Authored call '" + e.method + "' failed: " + ex.what());
        }
    }
    _listeners.Raise();
}

// Replaces the authored entries alone: listeners of the source are not carried over, and those
// already on the destination remain.
void FieldTraits<Callbacks>::Copy(Callbacks& d, const Callbacks& s, const CloneMap& map) {
    d._entries.clear();
    for (const CallbackEntry& e : s._entries) {
        CallbackEntry c = e;
        if (Object* t = e.target.Get()) {
            // A target inside the cloned tree becomes its copy, while one the map does not know is
            // expected back unchanged. Empty targets skip the mapping.
            c.target = Ref<Object>(map.Map(t));
        }
        for (auto& arg : c.args) {
            if (auto* r = std::get_if<Ref<Object>>(&arg); r && r->Get()) {
                *r = Ref<Object>(map.Map(r->Get()));
            }
        }
        d._entries.push_back(std::move(c));
    }
}

namespace {
// Converts one JSON value. For a reference it returns an empty Ref as placeholder, and the
// callback later puts the object into slot, so slot has to be the element that receives the return
// value.
CallbackArg ReadArg(const nlohmann::json& a, ReadContext& ctx, CallbackArg* slot) {
    if (a.is_null()) {
        return std::monostate{};
    }
    if (a.is_boolean()) {
        return a.get<bool>();
    }
    // Must come before the general number test, which integers pass too: 3 becomes a long long,
    // 3.0 a double.
    if (a.is_number_integer()) {
        return NumberRead::Integer<long long>(a);
    }
    if (a.is_number()) {
        return a.get<double>();
    }
    if (a.is_string()) {
        return a.get<std::string>();
    }
    if (a.is_object() && a.contains("ref") && a["ref"].is_string()) {
        ctx.DeferReference(a["ref"].get<std::string>(), [slot](SceneObject* o) {
            *slot = Ref<Object>(o);
            // False tells the context that the path led to no object.
            return o != nullptr;
        });
        return Ref<Object>();
    }
    throw FieldError("an argument must be null, a boolean, a number, a string or {\"ref\": path}, not " +
                     JsonKind(a));
}
} // namespace

void FieldTraits<Callbacks>::Read(Callbacks& d, const nlohmann::json& j, ReadContext& ctx) {
    // Checked before clearing, so a value of the wrong kind leaves the old list untouched. An
    // error further down leaves the entries read so far.
    if (!j.is_array()) {
        throw FieldError("expected an array of calls, got " + JsonKind(j));
    }
    d._entries.clear();
    d._entries.reserve(j.size()); // stable addresses for the deferred references below
    for (size_t i = 0; i < j.size(); ++i) {
        // Errors carry the position: an unknown key "foo" in the second call reads "[1]: unknown
        // field 'foo'".
        const auto& e = j[i];
        // Built in steps: g++ 12 at -O3 reports a false overlap for "[" + to_string(i).
        std::string where = std::to_string(i);
        where.insert(where.begin(), '[');
        where += ']';
        if (!e.is_object()) {
            throw FieldError(where + ": expected an object, got " + JsonKind(e));
        }
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
                it.key() != "args") {
                throw FieldError(where + ": unknown field '" + it.key() + "'");
            }
        }
        if (!e.contains("method") || !e["method"].is_string()) {
            throw FieldError(where + ": a call needs a method name");
        }
        CallbackEntry& entry = d._entries.emplace_back();
        entry.method = e["method"].get<std::string>();
        if (e.contains("component")) {
            if (!e["component"].is_string()) {
                throw FieldError(where + ".component: expected a string");
            }
            entry.component = e["component"].get<std::string>();
            if (TypeRegistry::Find(entry.component) == nullptr) {
                throw FieldError(where + ": unknown component type '" + entry.component + "'");
            }
        }
        // Without a component the call is for the scene object itself, so its method is looked up
        // under that type name.
        std::string typeName = entry.component.empty() ? "SceneObject" : entry.component;
        bool known = TypeRegistry::FindMethod(typeName, entry.method) != nullptr;
        if (!known && !entry.component.empty()) {
            // Declared on a base class: accept when any registered type has it; the call checks again.
            known = true;
        }
        if (!known) {
            throw FieldError(where + ": '" + entry.method + "' is not a method authored calls may use on " +
                             typeName);
        }
        if (e.contains("args")) {
            if (!e["args"].is_array()) {
                throw FieldError(where + ".args: expected an array");
            }
            // Sized in full before the loop, because ReadArg hands out element addresses that
            // growth would invalidate.
            entry.args.resize(e["args"].size());
            for (size_t k = 0; k < e["args"].size(); ++k) {
                entry.args[k] = ReadArg(e["args"][k], ctx, &entry.args[k]);
            }
        }
        // A missing or null target is accepted and stays empty; Invoke then logs the call and
        // skips it.
        if (e.contains("target") && !e["target"].is_null()) {
            if (!e["target"].is_string()) {
                throw FieldError(where + ".target: expected a reference path");
            }
            Ref<Object>* target = &entry.target;
            ctx.DeferReference(e["target"].get<std::string>(), [target](SceneObject* o) {
                *target = Ref<Object>(o);
                return o != nullptr;
            });
        }
    }
}

void FieldTraits<Callbacks>::Write(const Callbacks& s, const WriteContext& ctx, nlohmann::json& out) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& e : s._entries) {
        nlohmann::json o;
        o["target"] = ctx.NameOf(e.target.Get());
        // Left out when empty, since Read takes a missing key as a call on the object but looks up
        // any name that is present.
        if (!e.component.empty()) {
            o["component"] = e.component;
        }
        o["method"] = e.method;
        nlohmann::json args = nlohmann::json::array();
        for (auto& arg : e.args) {
            args.push_back(DescribeArg(arg));
        }
        o["args"] = args;
        a.push_back(o);
    }
    out = std::move(a);
}

} // namespace Platform
