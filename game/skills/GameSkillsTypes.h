#pragma once

namespace Game {

// Names the skill framework's components and the operations the level-up entries call.
class GameSkillsTypes {
public:
    static void Register();
};

} // namespace Game
