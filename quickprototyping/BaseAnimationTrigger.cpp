#include "quickprototyping/BaseAnimationTrigger.h"

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "quickprototyping/UIAnimation.h"

#include <vector>

namespace QuickPrototyping::UI {

void BaseAnimationTrigger::OnTrigger() {
    // Held by reference: an animation's play may remove others from the object.
    std::vector<Platform::Ref<UIAnimation>> animations;
    for (UIAnimation* animation : GetSceneObject()->GetComponents<UIAnimation>()) {
        animations.emplace_back(animation);
    }
    for (const auto& ref : animations) {
        if (UIAnimation* animation = ref.Get()) {
            animation->Stop();
            animation->Play();
        }
    }
}

} // namespace QuickPrototyping::UI
