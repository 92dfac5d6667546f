#pragma once

#include "platform/core/Ref.h"

namespace Platform {
class Fields;
}

namespace Game {

class Enemy;

// What one kind of enemy is made of and how hard it hits.
class EnemyCharacteristics {
public:
    // Every pooled enemy is a clone of it.
    Platform::Ref<Enemy> EnemyTemplate;
    // Kept for content; the chase speed is the enemy's own AI setting.
    float Speed = 5;
    // One hit on the hero, before its miss chance and armor.
    float Damage = 5;

    void Reflect(Platform::Fields& f);
};

} // namespace Game
