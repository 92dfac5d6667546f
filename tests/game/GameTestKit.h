#pragma once

// Builders shared by the game's tests: a hero template and a level made in code, with
// their authored fields set the way content sets them.

#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/player/RagdollController.h"
#include "game/player/TopDownMovement.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/reflect/FieldList.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace GameTest {

// The authored field `name` of a component or record, as the content loader would fill it.
template <class T, class Owner> T& Field(Owner& owner, const char* name) {
    Platform::FieldList list = Platform::FieldList::Of(owner);
    const Platform::FieldList::Entry* entry = list.Find(name);
    if (entry == nullptr) {
        throw std::logic_error(std::string("no authored field ") + name);
    }
    return *static_cast<T*>(entry->value);
}

// An object among the templates: it runs no hooks until it is cloned.
inline Platform::SceneObject* MakeTemplate(const std::string& name) {
    return Platform::SceneObject::CreateWithTransform(name, nullptr, std::make_unique<Platform::Transform>(),
                                                      &Platform::SceneHost::Get().TemplateScene());
}

// The hero as the game's template builds it.
inline Game::Player* MakeHeroTemplate(const std::string& name = "Hero") {
    Platform::SceneObject* hero = MakeTemplate(name);
    hero->AddComponent<Platform::CharacterController>();
    hero->AddComponent<Game::PlayerHealth>();
    hero->AddComponent<Game::TopDownMovement>();
    Game::Player* player = hero->AddComponent<Game::Player>();
    hero->AddComponent<Game::RagdollController>();
    return player;
}

inline Platform::Transform* MakePoint(const std::string& name, glm::vec3 position,
                                      glm::quat rotation = {1, 0, 0, 0}) {
    Platform::SceneObject* point = Platform::SceneObject::Create(name);
    point->GetTransform()->SetPositionAndRotation(position, rotation);
    return point->GetTransform();
}

// A level whose fields are set before it is created, as when a scene loads.
inline Game::LevelManager* MakeLevel(Game::Player* heroTemplate,
                                     const std::vector<Platform::Transform*>& points,
                                     const std::function<void(Game::LevelManager&)>& configure = {}) {
    Platform::SceneObject* object = Platform::SceneObject::CreateWithTransform(
        "Level", nullptr, std::make_unique<Platform::Transform>(), nullptr, true);
    auto* level = object->AddComponent<Game::LevelManager>();
    Field<Platform::Ref<Game::Player>>(*level, "_playerTemplate") = heroTemplate;
    auto& spawnPoints = Field<std::vector<Platform::Ref<Platform::Transform>>>(*level, "_playerSpawnPoints");
    for (Platform::Transform* point : points) {
        spawnPoints.emplace_back(point);
    }
    if (configure) {
        configure(*level);
    }
    object->Release();
    return level;
}

} // namespace GameTest
