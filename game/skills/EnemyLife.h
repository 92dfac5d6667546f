#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <memory>

namespace Game {

class Enemy;

// One life of a pooled enemy. The pool hands the same object out again for a new enemy
// somewhere else, so holding the object is not holding the enemy: a life ends when the
// body goes back to its pool (or is deactivated or destroyed) and never comes back.
class EnemyLife {
public:
    explicit EnemyLife(Enemy* enemy);
    ~EnemyLife();
    EnemyLife(const EnemyLife&) = delete;
    EnemyLife& operator=(const EnemyLife&) = delete;

    // The enemy while this life lasts; null from its end on.
    Enemy* Get() const;
    bool Ended() const { return Get() == nullptr; }

private:
    Platform::Ref<Enemy> _enemy;
    Platform::EventToken _vanished;
    // Shared with the listener, which may outlive this holder in the event's list.
    std::shared_ptr<bool> _ended = std::make_shared<bool>(false);
};

} // namespace Game
