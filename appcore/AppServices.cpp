/*
 * Maps service names to functions that add the matching component, and runs them in a fixed order.
 * Three creators are built in; others come through Provide, which has to be called before
 * CreateAll for its service to be created there.
 */
#include "appcore/AppServices.h"

#include "appcore/JsonManager.h"
#include "appcore/SceneManager.h"
#include "appcore/VibroManager.h"
#include "platform/core/Log.h"

#include <map>
#include <stdexcept>

namespace AppCore {

namespace {
// The map is built on first use, so Provide works even when called while other static objects are
// being set up.
std::map<std::string, AppServices::Creator>& Creators() {
    static std::map<std::string, AppServices::Creator> creators = [] {
        std::map<std::string, AppServices::Creator> c;
        c["JsonManager"] = [](Platform::SceneObject& o) { o.AddComponent<JsonManager>(); };
        c["SceneManager"] = [](Platform::SceneObject& o) { o.AddComponent<SceneManager>(); };
        c["VibroManager"] = [](Platform::SceneObject& o) { o.AddComponent<VibroManager>(); };
        return c;
    }();
    return creators;
}

bool IsServiceName(const std::string& name) {
    for (const char* n : AppServices::Order) {
        if (name == n) {
            return true;
        }
    }
    return false;
}
} // namespace

void AppServices::Provide(const std::string& name, Creator creator) {
    // CreateAll looks up just the names in Order, so a misspelt one would otherwise be stored and
    // never run.
    if (!IsServiceName(name)) {
        throw std::invalid_argument("'" + name + "' is not one of the app services.");
    }
    // Providing a name again replaces its earlier creator, built-in ones included.
    Creators()[name] = std::move(creator);
}

bool AppServices::IsProvided(const std::string& name) {
    return Creators().count(name) != 0;
}

void AppServices::CreateAll() {
    for (const char* name : Order) {
        auto it = Creators().find(name);
        if (it == Creators().end()) {
            Platform::Log::Warning(std::string("App service '") + name +
                                   "' is not available in this build; start-up goes on without it.");
            continue;
        }
        it->second(*Platform::SceneObject::Create(name));
    }
}

} // namespace AppCore
