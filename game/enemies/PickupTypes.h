#pragma once

namespace Game {

// Names the pickups and particle effects for content.
class PickupTypes {
public:
    static void Register();
};

} // namespace Game
