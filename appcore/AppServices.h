#pragma once

#include "platform/core/SceneObject.h"

#include <array>
#include <functional>
#include <string>

namespace AppCore {

// The seven app services in the order start-up creates them. Each slot is filled by
// the module that owns the service; start-up reports a slot nobody filled rather
// than putting something in its place.
class AppServices {
public:
    using Creator = std::function<void(Platform::SceneObject& object)>;

    static constexpr std::array<const char*, 7> Order{
        "JsonManager",       "SceneManager",         "VibroManager",       "InputController",
        "AudioGroupManager", "AudioSettingsManager", "AudioStreamManager",
    };

    template <class T> static void Provide(const std::string& name) {
        Provide(name, [](Platform::SceneObject& object) { object.AddComponent<T>(); });
    }
    // Throws std::invalid_argument for a name that is not one of the seven.
    static void Provide(const std::string& name, Creator creator);
    static bool IsProvided(const std::string& name);

    // Creates each provided service on a new object of its name, in order.
    static void CreateAll();
};

} // namespace AppCore
