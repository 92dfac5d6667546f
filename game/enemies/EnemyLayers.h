#pragma once

namespace Game {

// What the enemies' layer touches in physics. The crowd already keeps enemies apart, so
// enemy bodies ignore one another; the hero's ragdoll bones ignore them, so a fallen hero
// is not kicked about by the enemies celebrating around it; and pickups ignore them, since
// only the hero collects: items lie where the horde is thickest, and each enemy standing on
// one was a pair and a contact manifold in the physics world, which keeps the room of its
// busiest moment (a burst of kills in a 5,000 horde left 5 MB behind for good).
class EnemyLayers {
public:
    // The layer of the hero's ragdoll bones, as the characters are baked.
    static constexpr int RagdollLayer = 8;
    // The layer of the experience item and heart prefabs.
    static constexpr int PickupLayer = 11;

    // Sets the current physics world up for enemies on `enemyLayer`; nothing without a world.
    static void Apply(int enemyLayer);
};

} // namespace Game
