#pragma once

namespace Game {

// Names the level flow's components and the operations authored controls may call.
class GameFlowTypes {
public:
    static void Register();
};

} // namespace Game
