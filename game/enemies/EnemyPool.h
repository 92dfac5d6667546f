#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Cloner.h"

#include <vector>

namespace Game {

class Enemy;

// Clones of the enemy template under one container, reused instead of destroyed. An
// enemy is free while its object is inactive; it goes back by deactivating itself.
// It grows by one clone whenever every enemy is in use.
class EnemyPool {
public:
    EnemyPool(Enemy& enemyTemplate, int count, Platform::Transform* container);

    // The first free enemy, activated; a new active clone when none is free.
    Enemy* GetFreeElement();
    // Every enemy in use, in the order they were cloned.
    std::vector<Enemy*> GetActiveElements() const;
    // Every clone ever made, in creation order.
    const std::vector<Platform::Ref<Enemy>>& Pool() const { return _pool; }

private:
    Enemy* CreateObject(bool isActiveByDefault);

    Platform::Ref<Enemy> _template;
    Platform::Ref<Platform::Transform> _container;
    std::vector<Platform::Ref<Enemy>> _pool;
};

} // namespace Game
