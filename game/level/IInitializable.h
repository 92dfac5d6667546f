#pragma once

namespace Game {

// A part of the level that the level sets up itself, in a fixed order, once the hero
// exists, instead of on its own creation.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

} // namespace Game
