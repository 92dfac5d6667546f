/*
 * Hands out enemies by scanning for the first inactive clone and makes another when the scan finds
 * none. The active flag of the scene object is the sole record of use, so nothing has to be told
 * when an enemy goes back. The constructor fills the pool with inactive clones through the same
 * CreateObject that later grows it.
 */
#include "game/enemies/EnemyPool.h"

#include "game/enemies/Enemy.h"

#include <string>

namespace Game {

EnemyPool::EnemyPool(Enemy& enemyTemplate, int count, Platform::Transform* container)
    : _template(&enemyTemplate), _container(container) {
    for (int i = 0; i < count; ++i) {
        CreateObject(false);
    }
}

Enemy* EnemyPool::GetFreeElement() {
    for (auto& element : _pool) {
        Enemy* enemy = element.Get();
        if (enemy != nullptr && !enemy->GetSceneObject()->ActiveInHierarchy()) {
            enemy->GetSceneObject()->SetActive(true);
            return enemy;
        }
    }
    return CreateObject(true);
}

std::vector<Enemy*> EnemyPool::GetActiveElements() const {
    std::vector<Enemy*> active;
    for (const auto& element : _pool) {
        Enemy* enemy = element.Get();
        if (enemy != nullptr && enemy->GetSceneObject()->ActiveInHierarchy()) {
            active.push_back(enemy);
        }
    }
    return active;
}

Enemy* EnemyPool::CreateObject(bool isActiveByDefault) {
    Enemy* original = _template.Get();
    // Once the template is gone the pool cannot grow, and GetFreeElement returns null when no
    // clone is free.
    if (original == nullptr) {
        return nullptr;
    }
    // Cloned active, so its creation runs now rather than when it is first taken.
    Enemy* clone = Platform::Cloner::Instantiate(*original, _container.Get());
    // Numbered, so logs and event files can tell the enemies apart.
    clone->GetSceneObject()->SetName(original->GetSceneObject()->Name() + " " + std::to_string(_pool.size()));
    clone->GetSceneObject()->SetActive(isActiveByDefault);
    // Added after naming, so the number in the name equals the clone's index here, starting at 0.
    _pool.emplace_back(clone);
    return clone;
}

} // namespace Game
