#pragma once

namespace Platform {
class Transform;
}

namespace Game {

class BaseHealth;

// A health bar hanging over a point of the world, as its owner (the hero or an enemy)
// drives it. The owner initialises it once and decides when it pops in and out.
class IHealthBarView {
public:
    virtual ~IHealthBarView() = default;
    // Follow `point` and show `health`; the bars keep their values until the health
    // first changes.
    virtual void Init(Platform::Transform* point, BaseHealth* health) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace Game
