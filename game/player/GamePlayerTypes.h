#pragma once

namespace Game {

// Names the hero's components for content.
class GamePlayerTypes {
public:
    static void Register();
};

} // namespace Game
