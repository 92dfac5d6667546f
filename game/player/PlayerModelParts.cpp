/*
 * Swaps the visible model of one body part at a time. The variant lists come from content through
 * Reflect, and the bound Show methods are what authored calls reach. Each of them passes its own
 * list and its name to the shared Show, where the name serves only the warning text. The parts are
 * independent, so changing the head leaves the hands, torso and legs as they are.
 */
#include "game/player/PlayerModelParts.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

#include <string>

namespace Game {

void PlayerModelParts::Reflect(Platform::Fields& f) {
    f("_heads", _heads);
    f("_rightHands", _rightHands);
    f("_leftHands", _leftHands);
    f("_torso", _torso);
    f("_legs", _legs);
}

void PlayerModelParts::Bind(Platform::MethodBinder<PlayerModelParts>& bind) {
    bind("ShowHead", &PlayerModelParts::ShowHead);
    bind("ShowRightHand", &PlayerModelParts::ShowRightHand);
    bind("ShowLeftHand", &PlayerModelParts::ShowLeftHand);
    bind("ShowTorso", &PlayerModelParts::ShowTorso);
    bind("ShowLegs", &PlayerModelParts::ShowLegs);
}

void PlayerModelParts::ShowHead(Platform::SceneObject* model) {
    Show(_heads, model, "ShowHead");
}
void PlayerModelParts::ShowRightHand(Platform::SceneObject* model) {
    Show(_rightHands, model, "ShowRightHand");
}
void PlayerModelParts::ShowLeftHand(Platform::SceneObject* model) {
    Show(_leftHands, model, "ShowLeftHand");
}
void PlayerModelParts::ShowTorso(Platform::SceneObject* model) {
    Show(_torso, model, "ShowTorso");
}
void PlayerModelParts::ShowLegs(Platform::SceneObject* model) {
    Show(_legs, model, "ShowLegs");
}

void PlayerModelParts::Show(const Variants& variants, Platform::SceneObject* model,
                            std::string_view operation) {
    // Hiding comes first because the chosen model is usually in the list too: with variants A, B
    // and C and model B, all three go off and B comes back on. Empty entries in the list are
    // skipped.
    for (const Platform::Ref<Platform::SceneObject>& variant : variants) {
        if (Platform::SceneObject* o = variant.Get()) {
            o->SetActive(false);
        }
    }
    if (model == nullptr) {
        // A call authored without its model would leave the part bare.
        LogWarning(std::string(operation) + " was called with no model; that part shows nothing.");
        return;
    }
    model->SetActive(true);
}

} // namespace Game
