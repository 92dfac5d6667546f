#pragma once

// Every type of the framework and the game that content may name. The engine's own
// types come from Platform::Program::RegisterEngineTypes().
class GameRegistration {
public:
    static void Register();
};
