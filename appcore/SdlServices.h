#pragma once

namespace AppCore {

// Connects the platform's haptics and application services to the machine through
// SDL: gamepad rumble and the system browser. Without it (headless runs, tests)
// haptics are logged and web addresses are not opened.
class SdlServices {
public:
    static void Install();
};

} // namespace AppCore
