/*
 * Turns trigger contacts into holds on scenery. Each entering collider of a TransparentObject adds
 * one list entry and takes one hold, and each matching exit removes one entry and releases one
 * hold, so the list is the record of what this volume owes. Disabling the volume pays back the
 * whole list. Awake reports a missing trigger or material without stopping, then narrows the
 * layers the volume listens to.
 */
#include "game/scenery/TransparentController.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/Fields.h"
#include "platform/render/Material.h"

#include <algorithm>

namespace Game {

void TransparentController::Reflect(Platform::Fields& f) {
    f("_transparantMaterial", _transparantMaterial);
    f("_sceneryLayers", _sceneryLayers);
}

void TransparentController::Awake() {
    Platform::Collider* volume = GetComponent<Platform::Collider>();
    if (volume == nullptr || !volume->IsTrigger()) {
        LogError("its object has no trigger collider; nothing will turn see-through.");
    }
    if (_transparantMaterial == nullptr) {
        LogError("_transparantMaterial is not set; scenery inside the volume stays opaque.");
    }
    TouchOnlyScenery();
}

void TransparentController::TouchOnlyScenery() {
    Platform::PhysicsWorld* world = Platform::PhysicsWorld::Current();
    int own = GetSceneObject()->Layer();
    // A mask of all layers leaves nothing to filter, so the shared table stays as it is.
    if (world == nullptr || _sceneryLayers == Platform::LayerMask::All()) {
        return;
    }
    if (_sceneryLayers.Contains(own)) {
        // The layer table is shared: filtering a scenery layer would cut its contacts everywhere.
        LogWarning("its object is on one of _sceneryLayers; it hears every layer. Give the volume a layer of "
                   "its own.");
        return;
    }
    // Both directions are written: layers in the mask are switched on, the others off. With the
    // volume on layer 9 and a mask of layer 8 alone, 9 against 8 is heard and 9 against 9 is
    // ignored. This holds for everything else on the volume's layer too.
    for (int layer = 0; layer < Platform::LayerMask::LayerCount; ++layer) {
        world->IgnoreLayerCollision(own, layer, !_sceneryLayers.Contains(layer));
    }
}

void TransparentController::OnDisable() {
    // A switched-off volume hears no more leaves, so it lets go of everything it holds
    // rather than leave scenery see-through for good.
    DropDestroyed();
    // The member list is emptied before the first Release, so no entry can be released twice.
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
    // Duplicates are wanted: an object with two colliders gets two entries and two holds, and
    // needs two exits.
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
    // Without an entry this volume has no hold to give back, and a Release here could take one
    // that belongs to another volume.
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
