#pragma once

namespace Game {

// What the attacking skills ask of the running level; with no level there is no play and
// nothing to shake.
class LevelPlay {
public:
    static bool InGameplay();
    static void AttackShake();
};

} // namespace Game
