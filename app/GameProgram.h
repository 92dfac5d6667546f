#pragma once

#include "platform/app/Program.h"

// The game's side of the program: its types, the event file's journal, the
// autopilot and the desktop services. Tests run the program through the same hooks.
class GameProgram {
public:
    static Platform::Program::Hooks Hooks();
};
