#pragma once

namespace Game {

class IHealthBarView;

// Makes the level's health bars. Every bar lives as long as the scene; the factory
// keeps no list of them.
class IHealthBarFactory {
public:
    virtual ~IHealthBarFactory() = default;
    // A new bar under the interface, or null when the interface has no template for one.
    virtual IHealthBarView* SpawnHealthBar() = 0;
};

} // namespace Game
