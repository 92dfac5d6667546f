#pragma once

namespace AppCore {

// Names the input controller for content and provides it to start-up. Kept apart
// from the rest of the framework's registration because it needs the input module,
// which the framework's other services do not.
class InputControllerTypes {
public:
    static void Register();
};

} // namespace AppCore
