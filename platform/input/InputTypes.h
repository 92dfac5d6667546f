#pragma once

namespace Platform {

// Start-up entry point of the input module, called with the other modules' ones.
class InputTypes {
public:
    static void Register();
};

} // namespace Platform
