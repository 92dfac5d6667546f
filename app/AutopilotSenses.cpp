#include "AutopilotSenses.h"

#include "game/enemies/Enemy.h"
#include "game/enemies/ExperiencesItem.h"
#include "game/enemies/Heart.h"
#include "game/player/BaseHealth.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {
glm::vec2 Flat(const glm::vec3& p) {
    return {p.x, p.z};
}
} // namespace

WorldView AutopilotSenses::Look(const Game::Player& hero) {
    WorldView view;
    glm::vec3 position = hero.GetTransform()->Position();
    view.hero = Flat(position);
    if (const Game::PlayerHealth* health = hero.Health(); health != nullptr && health->MaxHealth() > 0) {
        view.health = health->CurrentHealth() / health->MaxHealth();
    }
    for (Platform::Collider* collider : Platform::Physics::OverlapSphere(position, SightRadius)) {
        Platform::SceneObject* object = collider->GetSceneObject();
        if (object == nullptr || !object->ActiveInHierarchy()) {
            continue;
        }
        glm::vec2 at = Flat(collider->GetTransform()->Position());
        if (const Game::Enemy* enemy = collider->GetComponentInParent<Game::Enemy>()) {
            const Game::BaseHealth* health = enemy->Health();
            if (health == nullptr || !health->IsDead()) {
                view.enemies.push_back(Flat(enemy->GetTransform()->Position()));
            }
        } else if (const Game::ExperiencesItem* item =
                       collider->GetComponentInParent<Game::ExperiencesItem>()) {
            if (item->IsCollectable()) {
                view.experience.push_back(at);
            }
        } else if (const Game::Heart* heart = collider->GetComponentInParent<Game::Heart>()) {
            if (heart->IsCollectable()) {
                view.hearts.push_back(at);
            }
        }
    }
    return view;
}

std::vector<bool> AutopilotSenses::Obstacles(const Game::Player& hero) {
    std::vector<bool> blocked(AutopilotSteering::Directions, false);
    // About knee height: the ground is not in the way, walls and props are.
    glm::vec3 from = hero.GetTransform()->Position() + glm::vec3(0, 0.5f, 0);
    for (int i = 0; i < AutopilotSteering::Directions; ++i) {
        glm::vec2 way = AutopilotSteering::DirectionAt(i);
        for (const Platform::RaycastHit& hit :
             Platform::Physics::RaycastAll(from, glm::vec3(way.x, 0, way.y), ObstacleDistance)) {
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
