/*
 * Finds the object under a screen point by walking each canvas's tree depth first and stopping at
 * the first graphic that catches the point. Canvases, children and graphics are taken in reverse,
 * and children are tried before their parent's own graphics, so what is drawn last is hit first.
 */
#include "platform/ui/UiRaycaster.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Platform {

namespace {
SceneObject* Search(const Transform& t, glm::vec2 screen, const Transform* ignoring) {
    SceneObject* o = t.GetSceneObject();
    if (!o->ActiveInHierarchy() || &t == ignoring) {
        return nullptr;
    }
    const auto& components = o->Components();
    for (const auto& c : components) {
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            g != nullptr && g->Enabled() && !g->BlocksRaycasts()) {
            // Leaving here skips the whole subtree, this object's own graphics included, and the
            // caller goes on to what lies beneath.
            return nullptr;
        }
    }
    const auto& children = t.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (SceneObject* hit = Search(**it, screen, ignoring)) {
            return hit;
        }
    }
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if (auto* g = dynamic_cast<const Graphic*>(it->get()); g != nullptr && g->CatchesPointer(screen)) {
            return o;
        }
    }
    return nullptr;
}
} // namespace

SceneObject* UiRaycaster::Raycast(glm::vec2 screen, const Transform* ignoring) {
    std::vector<Canvas*> canvases = Canvas::Ordered();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (SceneObject* hit = Search(*(*it)->GetTransform(), screen, ignoring)) {
            return hit;
        }
    }
    return nullptr;
}

} // namespace Platform
