#pragma once

#include "game/enemies/PoolMono.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string_view>

namespace Platform {
class Fields;
}

namespace Game {

class ExperiencesItem;

// The level's experience items: killed enemies take one from here where they fall.
class ExperiencesPool : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "ExperiencesPool";
    static constexpr int InitialCount = 50;

    // Takes an item from the pool (which activates it) and puts it at `position`; null
    // when the pool has no template (reported when the pool was created).
    ExperiencesItem* SpawnExperiencesItem(glm::vec3 position);
    // Null until the pool was created, and when it has no template.
    PoolMono<ExperiencesItem>* Items() const { return _experiencesPool.get(); }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    Platform::Ref<ExperiencesItem> _experiencesItemTemplate;
    std::unique_ptr<PoolMono<ExperiencesItem>> _experiencesPool;
};

} // namespace Game
