/*
 * Maps a collider to the Enemy component of its object, giving null for triggers and colliders
 * without an object.
 */
#include "game/skills/SkillContact.h"

#include "game/enemies/Enemy.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace Game {

Enemy* SkillContact::EnemyOf(const Platform::Collider& collider) {
    if (collider.IsTrigger() || collider.GetSceneObject() == nullptr) {
        return nullptr;
    }
    return collider.GetSceneObject()->GetComponent<Enemy>();
}

} // namespace Game
