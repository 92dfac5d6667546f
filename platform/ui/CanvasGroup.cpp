/*
 * Works out what the groups on an object and its ancestors add up to. The three static queries
 * share one walk to the root and fold each enabled group into a value that starts neutral, so an
 * object without groups gets alpha 1 and both permissions. Nothing is cached, so a changed setting
 * counts from the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace Platform {

namespace {
template <class F> void ForEachGroupAbove(const SceneObject& object, F&& visit) {
    for (const Transform* t = object.GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& c : t->GetSceneObject()->Components()) {
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g != nullptr && g->Enabled()) {
                visit(*g);
            }
        }
    }
}
} // namespace

void CanvasGroup::Reflect(Fields& f) {
    f("alpha", _alpha);
    f("interactable", _interactable);
    f("blocksRaycasts", _blocksRaycasts);
}

void CanvasGroup::Bind(MethodBinder<CanvasGroup>& bind) {
    bind("SetAlpha", &CanvasGroup::SetAlpha);
    bind("SetInteractable", &CanvasGroup::SetInteractable);
    bind("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1;
    // Each alpha is clamped before it is multiplied, so a group set to 2 cannot make up for one at
    // 0.5: the result is 0.5, not 1.
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { alpha *= std::clamp(g._alpha, 0.0f, 1.0f); });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { allowed = allowed && g._interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { allowed = allowed && g._blocksRaycasts; });
    return allowed;
}

} // namespace Platform
