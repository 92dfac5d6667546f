#pragma once

namespace Platform {
class Collider;
}

namespace Game {

class Enemy;

// Which enemy a contact or a ray hit belongs to. Only an enemy's solid body counts: its
// trigger is its reach for punching the hero, and counting it too would make a skill
// hit the standard enemy twice for every once it says.
class SkillContact {
public:
    static Enemy* EnemyOf(const Platform::Collider& collider);
};

} // namespace Game
