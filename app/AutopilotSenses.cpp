#include "AutopilotSenses.h"

#include "HordeSight.h"

#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/ExperiencesItem.h"
#include "game/enemies/Heart.h"
#include "game/flow/LevelManager.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace {
// World z becomes the y of the flat vector; height is dropped, so distances between flat points
// ignore it.
glm::vec2 Flat(const glm::vec3& p) {
    return {p.x, p.z};
}
} // namespace

WorldView AutopilotSenses::Look(const Game::Player& hero, HordeSight& sight) {
    WorldView view;
    view.hero = Flat(hero.GetTransform()->Position());
    if (const Game::PlayerHealth* health = hero.Health(); health != nullptr && health->MaxHealth() > 0) {
        view.health = health->CurrentHealth() / health->MaxHealth();
    }
    Game::LevelManager* level = Game::LevelManager::Instance();
    Game::EnemiesController* waves = level != nullptr ? level->EnemiesController() : nullptr;
    if (waves == nullptr || waves->Pool() == nullptr) {
        return view;
    }
    // The waves' own clones, not a physics query: it costs a pass over the enemies now and
    // then, where a query first brings every moved collider up to date.
    sight.Look(*waves, view.hero, SightRadius, view.enemies);
    if (view.enemies.size() > NearestEnemies) {
        auto nearer = [&view](glm::vec2 a, glm::vec2 b) {
            return glm::dot(a - view.hero, a - view.hero) < glm::dot(b - view.hero, b - view.hero);
        };
        std::nth_element(view.enemies.begin(), view.enemies.begin() + NearestEnemies, view.enemies.end(),
                         nearer);
        view.enemies.resize(NearestEnemies);
    }
    return view;
}

namespace {
// Around a hero in a horde most colliders in sight are enemies, which are never pickups
// nor scenery: the queries leave their layer out rather than sorting them out one by one.
// Not when they share the default layer with the pickups and the scenery.
Platform::LayerMask AllButEnemies() {
    Game::LevelManager* level = Game::LevelManager::Instance();
    Game::EnemiesController* waves = level != nullptr ? level->EnemiesController() : nullptr;
    if (waves == nullptr || waves->Pool() == nullptr) {
        return Platform::LayerMask::All();
    }
    int layer = 0;
    for (const Platform::Ref<Game::Enemy>& ref : waves->Pool()->Pool()) {
        const Game::Enemy* enemy = ref.Get();
        if (enemy != nullptr && enemy->GetSceneObject()->ActiveInHierarchy()) {
            layer = enemy->GetSceneObject()->Layer();
            break;
        }
    }
    if (layer == 0) {
        return Platform::LayerMask::All();
    }
    return Platform::LayerMask(Platform::LayerMask::All().value & ~Platform::LayerMask::Of(layer).value);
}
} // namespace

void AutopilotSenses::LookForPickups(const Game::Player& hero, WorldView& view) {
    view.experience.clear();
    view.hearts.clear();
    for (Platform::Collider* collider :
         Platform::Physics::OverlapSphere(hero.GetTransform()->Position(), SightRadius, AllButEnemies())) {
        Platform::SceneObject* object = collider->GetSceneObject();
        if (object == nullptr || !object->ActiveInHierarchy() ||
            collider->GetComponentInParent<Game::Enemy>() != nullptr) {
            continue;
        }
        glm::vec2 at = Flat(collider->GetTransform()->Position());
        if (const Game::ExperiencesItem* item = collider->GetComponentInParent<Game::ExperiencesItem>()) {
            if (item->IsCollectable()) {
                view.experience.push_back(at);
            }
        } else if (const Game::Heart* heart = collider->GetComponentInParent<Game::Heart>()) {
            if (heart->IsCollectable()) {
                view.hearts.push_back(at);
            }
        }
    }
}

std::vector<bool> AutopilotSenses::Obstacles(const Game::Player& hero) {
    std::vector<bool> blocked(AutopilotSteering::Directions, false);
    // About knee height: the ground is not in the way, walls and props are.
    glm::vec3 from = hero.GetTransform()->Position() + glm::vec3(0, 0.5f, 0);
    // In a horde each way crosses a crowd of enemies, which are never scenery.
    Platform::LayerMask notEnemies = AllButEnemies();
    for (int i = 0; i < AutopilotSteering::Directions; ++i) {
        glm::vec2 way = AutopilotSteering::DirectionAt(i);
        for (const Platform::RaycastHit& hit :
             Platform::Physics::RaycastAll(from, glm::vec3(way.x, 0, way.y), ObstacleDistance, notEnemies)) {
            Platform::Collider* collider = hit.collider;
            if (collider == nullptr || collider->IsTrigger() || collider->AttachedRigidbody() != nullptr ||
                collider->GetComponentInParent<Game::Enemy>() != nullptr ||
                collider->GetComponentInParent<Game::Player>() != nullptr) {
                continue;
            }
            blocked[static_cast<size_t>(i)] = true;
            break;
        }
    }
    return blocked;
}
