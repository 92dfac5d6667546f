/*
 * Finds the living enemies near the hero without walking the whole pool on each call. Look follows
 * the given controller, refreshes a list of nearby clones when PassDue says so, then tests just
 * that list against current positions. The list reaches Margin beyond the radius, which lets it
 * serve several calls.
 */
#include "HordeSight.h"

#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/player/BaseHealth.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <glm/geometric.hpp>

namespace {
glm::vec2 FlatPosition(const Game::Enemy& enemy) {
    glm::vec3 p = enemy.GetTransform()->Position();
    return {p.x, p.z};
}

bool Within(glm::vec2 a, glm::vec2 b, float radius) {
    glm::vec2 d = a - b;
    return glm::dot(d, d) <= radius * radius;
}
} // namespace

HordeSight::~HordeSight() {
    if (Game::EnemiesController* waves = _waves.Get()) {
        waves->OnEnemySpawned.Unsubscribe(_spawned);
    }
}

void HordeSight::Follow(Game::EnemiesController& waves) {
    if (_waves.Get() == &waves) {
        return;
    }
    // The token belongs to the old controller, so it must be used before the new subscription
    // overwrites it.
    if (Game::EnemiesController* old = _waves.Get()) {
        old->OnEnemySpawned.Unsubscribe(_spawned);
    }
    _waves = &waves;
    _spawned = waves.OnEnemySpawned.Subscribe([this](Game::Enemy&) { _passDue = true; });
    _passDue = true;
}

// The hero may use up half of Margin before a new pass, leaving the other half for enemies moving
// in until PassSeconds is up. With a Margin of 4, both could close 2 units and the enemy would
// still be listed.
bool HordeSight::PassDue(glm::vec2 hero, float radius) const {
    double now = Platform::Time::TimeSinceStart();
    // Time going back means a new run of the clock, as after a restart.
    return _passDue || radius != _passRadius || now < _passTime || now - _passTime >= PassSeconds ||
           !Within(hero, _passHero, Margin / 2);
}

// The pool must not be null; Look checks that first. Inactive and dead clones are listed too,
// since Look filters them.
void HordeSight::Pass(const Game::EnemiesController& waves, glm::vec2 hero, float radius) {
    _near.clear();
    for (const Platform::Ref<Game::Enemy>& ref : waves.Pool()->Pool()) {
        const Game::Enemy* enemy = ref.Get();
        if (enemy != nullptr && Within(FlatPosition(*enemy), hero, radius + Margin)) {
            _near.push_back(ref);
        }
    }
    _passDue = false;
    _passHero = hero;
    _passRadius = radius;
    _passTime = Platform::Time::TimeSinceStart();
}

void HordeSight::Look(Game::EnemiesController& waves, glm::vec2 hero, float radius,
                      std::vector<glm::vec2>& out) {
    out.clear();
    if (waves.Pool() == nullptr) {
        return;
    }
    // Must come before PassDue: a new controller marks a pass due, so clones listed from the old
    // one are dropped.
    Follow(waves);
    if (PassDue(hero, radius)) {
        Pass(waves, hero, radius);
    }
    // A clone back in its pool is left where it fell, and may lie in sight; only the
    // near ones are asked whether they are out in the level and alive.
    for (const Platform::Ref<Game::Enemy>& ref : _near) {
        const Game::Enemy* enemy = ref.Get();
        if (enemy == nullptr) {
            continue;
        }
        glm::vec2 at = FlatPosition(*enemy);
        if (!Within(at, hero, radius) || !enemy->GetSceneObject()->ActiveInHierarchy()) {
            continue;
        }
        const Game::BaseHealth* health = enemy->Health();
        // An enemy without a health component counts as alive.
        if (health == nullptr || !health->IsDead()) {
            out.push_back(at);
        }
    }
}
