#pragma once

namespace Game {

// What the enemies' layer touches in physics. The crowd already keeps enemies apart, so
// enemy bodies ignore one another; and the hero's ragdoll bones ignore them, so a fallen
// hero is not kicked about by the enemies celebrating around it.
class EnemyLayers {
public:
    // The layer of the hero's ragdoll bones, as the characters are baked.
    static constexpr int RagdollLayer = 8;

    // Sets the current physics world up for enemies on `enemyLayer`; nothing without a world.
    static void Apply(int enemyLayer);
};

} // namespace Game
