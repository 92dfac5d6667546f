/*
 * Switches off collisions within the enemy layer and between it and the ragdoll layer, skipping
 * the second pair when both are one layer.
 */
#include "game/enemies/EnemyLayers.h"

#include "platform/physics/PhysicsWorld.h"

namespace Game {

void EnemyLayers::Apply(int enemyLayer) {
    Platform::PhysicsWorld* world = Platform::PhysicsWorld::Current();
    if (world == nullptr) {
        return;
    }
    world->IgnoreLayerCollision(enemyLayer, enemyLayer);
    if (enemyLayer != RagdollLayer) {
        world->IgnoreLayerCollision(RagdollLayer, enemyLayer);
    }
}

} // namespace Game
