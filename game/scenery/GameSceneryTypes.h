#pragma once

namespace Game {

// Names the scenery's components for content.
class GameSceneryTypes {
public:
    static void Register();
};

} // namespace Game
