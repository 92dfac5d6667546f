#pragma once

namespace Game {

// Names the game's sound components for content.
class GameAudioTypes {
public:
    static void Register();
};

} // namespace Game
