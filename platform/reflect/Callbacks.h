#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/reflect/CallbackArg.h"
#include "platform/reflect/FieldOps.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform {

// One authored call: a method of a component (or of the object itself when no
// component is named) with fixed arguments.
struct CallbackEntry {
    Ref<Object> target;
    std::string component;
    std::string method;
    std::vector<CallbackArg> args;
};

// An authored callback list, with listeners added by code after the authored calls.
class Callbacks {
public:
    std::vector<CallbackEntry>& Entries() { return _entries; }
    const std::vector<CallbackEntry>& Entries() const { return _entries; }
    void AddEntry(CallbackEntry entry) { _entries.push_back(std::move(entry)); }

    EventToken AddListener(std::function<void()> listener, const Object* owner = nullptr);
    void RemoveListener(EventToken token);
    void RemoveAllListeners();
    size_t Count() const;

    // Authored calls first, in order, then the code listeners. A call whose target or
    // method is missing logs an error and the others still run.
    void Invoke() const;

private:
    friend struct FieldTraits<Callbacks>;
    std::vector<CallbackEntry> _entries;
    // Raised by Invoke after the authored calls; listeners read nothing from it.
    mutable Event<> _listeners;
};

template <> struct FieldTraits<Callbacks> {
    static const char* Name() { return "callbacks"; }
    static void Copy(Callbacks& d, const Callbacks& s, const CloneMap& map);
    static void Read(Callbacks& d, const nlohmann::json& j, ReadContext& ctx);
    static void Write(const Callbacks& s, const WriteContext& ctx, nlohmann::json& out);
};

} // namespace Platform
