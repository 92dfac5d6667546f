#pragma once

#include "platform/core/Component.h"
#include "platform/core/Log.h"

#include <exception>
#include <string>

namespace Platform {

// Calls into content code: a hook that throws is logged with the component's name
// and never reaches the frame, so one broken behaviour cannot stop the others.
class HookGuard {
public:
    template <class F> static void Run(const char* hook, const Component* c, F&& f) {
        try {
            f();
        } catch (const std::exception& ex) {
            Log::Error(std::string(hook) + " failed" + (c ? " on '" + c->Name() + "'" : std::string()) +
                       ": " + ex.what());
        }
    }
};

} // namespace Platform
