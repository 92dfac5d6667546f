/*
 * Turns off physics contacts between the enemy layer and itself, the ragdoll layer and the pickup
 * layer.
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
    for (int other : {RagdollLayer, PickupLayer}) {
        // An equal layer was already covered by the call above.
        if (enemyLayer != other) {
            world->IgnoreLayerCollision(other, enemyLayer);
        }
    }
}

} // namespace Game
