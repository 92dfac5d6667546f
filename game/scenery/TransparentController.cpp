#include "game/scenery/TransparentController.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Fields.h"
#include "platform/render/Material.h"

#include <algorithm>

namespace Game {

void TransparentController::Reflect(Platform::Fields& f) {
    f("_transparantMaterial", _transparantMaterial);
}

void TransparentController::Awake() {
    Platform::Collider* volume = GetComponent<Platform::Collider>();
    if (volume == nullptr || !volume->IsTrigger()) {
        LogError("its object has no trigger collider; nothing will turn see-through.");
    }
    if (_transparantMaterial == nullptr) {
        LogError("_transparantMaterial is not set; scenery inside the volume stays opaque.");
    }
}

void TransparentController::OnDisable() {
    // A switched-off volume hears no more leaves, so it lets go of everything it holds
    // rather than leave scenery see-through for good.
    DropDestroyed();
    std::vector<Platform::Ref<TransparentObject>> held;
    held.swap(_transperentObjects);
    for (auto& entry : held) {
        if (TransparentObject* object = entry.Get()) {
            object->Release();
        }
    }
}

void TransparentController::OnTriggerEnter(Platform::Collider& other) {
    auto* object = other.GetSceneObject()->GetComponent<TransparentObject>();
    if (object == nullptr) {
        return;
    }
    DropDestroyed();
    _transperentObjects.emplace_back(object);
    object->Hold(_transparantMaterial);
}

void TransparentController::OnTriggerExit(Platform::Collider& other) {
    auto* object = other.GetSceneObject()->GetComponent<TransparentObject>();
    if (object == nullptr) {
        return;
    }
    DropDestroyed();
    auto first =
        std::find_if(_transperentObjects.begin(), _transperentObjects.end(),
                     [object](const Platform::Ref<TransparentObject>& e) { return e.Get() == object; });
    if (first == _transperentObjects.end()) {
        return; // entered while the volume was switched off
    }
    _transperentObjects.erase(first);
    object->Release();
}

void TransparentController::DropDestroyed() {
    std::erase_if(_transperentObjects, [](const Platform::Ref<TransparentObject>& e) { return !e; });
}

} // namespace Game
