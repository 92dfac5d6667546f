#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodBinder.h"

#include <string_view>
#include <vector>

namespace Platform {
class Fields;
class SceneObject;
} // namespace Platform

namespace Game {

// Shows one model variant per body part. The skills' authored calls choose the
// variant; the model is authored wearing its default set.
class PlayerModelParts : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "PlayerModelParts";
    static void Bind(Platform::MethodBinder<PlayerModelParts>& bind);
    using Variants = std::vector<Platform::Ref<Platform::SceneObject>>;

    void Reflect(Platform::Fields& f) override;

    // Each hides every variant of its part, then shows `model`, also one that is not
    // among them.
    void ShowHead(Platform::SceneObject* model);
    void ShowRightHand(Platform::SceneObject* model);
    void ShowLeftHand(Platform::SceneObject* model);
    void ShowTorso(Platform::SceneObject* model);
    void ShowLegs(Platform::SceneObject* model);

private:
    void Show(const Variants& variants, Platform::SceneObject* model, std::string_view operation);

    Variants _heads;
    Variants _rightHands;
    Variants _leftHands;
    Variants _torso;
    Variants _legs;
};

} // namespace Game
