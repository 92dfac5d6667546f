#pragma once

namespace Game {

// Names the interface's components for content.
class GameUITypes {
public:
    static void Register();
};

} // namespace Game
