#pragma once

#include "platform/core/Behaviour.h"
#include <string_view>

namespace Game {

// A development key: Space grants a level-up. It sits in the game scene but does
// nothing unless the program was started with --cheats, so a player's build never
// hands out levels.
class Cheats : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "Cheats";

    static bool Allowed() { return _allowed; }
    static void SetAllowed(bool allowed) { _allowed = allowed; }

    // Experience that fills any threshold; the excess is dropped, so one press is one level.
    static constexpr int LevelUpExperience = 10000;

protected:
    void Update() override;

private:
    void LvlUp();

    static inline bool _allowed = false;
};

} // namespace Game
