#pragma once

namespace Game {

class SkillsController;

// How the hero finds its skill controller among its descendants: the controller is built
// on top of the hero's folder, so the hero knows it only by this face and by name.
class IPlayerSkills {
public:
    virtual ~IPlayerSkills() = default;
    virtual SkillsController& Controller() = 0;
};

} // namespace Game
