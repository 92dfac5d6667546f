#pragma once

#include "game/scenery/TransparentObject.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/TriggerListener.h"
#include <memory>
#include <string_view>
#include <vector>

namespace Platform {
class Collider;
class Material;
} // namespace Platform

namespace Game {

// A trigger volume that draws whatever scenery it touches see-through, so that pillars
// between the camera and the hero do not hide the hero. There is no ray test: the
// volume's shape and place decide what fades.
class TransparentController : public Platform::Behaviour, public Platform::TriggerListener {
public:
    static constexpr std::string_view ContentName = "TransparentController";

    void Reflect(Platform::Fields& f) override;

    // The objects inside, one entry per collider that entered, in entry order.
    const std::vector<Platform::Ref<TransparentObject>>& Inside() const { return _transperentObjects; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

private:
    // Entries of objects destroyed while inside never get a leave report.
    void DropDestroyed();

    // Keeps the volume from hearing about what can never fade (a horde of enemies
    // around the hero). It needs a layer of its own, outside the mask.
    void TouchOnlyScenery();

    std::shared_ptr<Platform::Material> _transparantMaterial;
    std::vector<Platform::Ref<TransparentObject>> _transperentObjects;
    // The layers scenery may be on; the volume ignores every other one.
    Platform::LayerMask _sceneryLayers = Platform::LayerMask::All();
};

} // namespace Game
