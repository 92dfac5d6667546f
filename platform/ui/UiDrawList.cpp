/*
 * Flattens the canvases into one vertex array and a list of batches. Each canvas is laid out
 * first, then its tree is walked depth first, with a parent's graphics added before its children's
 * so that children are drawn on top. Each graphic fills a shared scratch mesh, shadows extend it,
 * and the result is transformed, tinted and appended.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Shadow.h"

#include <algorithm>
#include <glm/mat4x4.hpp>

namespace Platform {

void UiDrawList::Clear() {
    _vertices.clear();
    _batches.clear();
    _graphics = 0;
}

void UiDrawList::Build() {
    Clear();
    for (Canvas* canvas : Canvas::Ordered()) {
        canvas->UpdateLayout();
        Visit(*canvas->GetTransform(), 1.0f);
    }
}

void UiDrawList::Visit(const Transform& t, float alpha) {
    const SceneObject& o = *t.GetSceneObject();
    if (!o.ActiveInHierarchy()) {
        return;
    }
    const auto& components = o.Components();
    for (const auto& c : components) {
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g != nullptr && g->Enabled()) {
            // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. The parameter is a
            // copy, so siblings of this object are not affected.
            alpha *= std::clamp(g->Alpha(), 0.0f, 1.0f);
        }
    }
    if (alpha <= 0) {
        return; // nothing below can show
    }
    for (const auto& c : components) {
        auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (graphic == nullptr || !graphic->IsActiveAndEnabled()) {
            continue;
        }
        _mesh.Clear();
        graphic->PopulateMesh(_mesh);
        // Shadows apply in component order, each to the mesh so far, so a second shadow also
        // copies the first one.
        for (const auto& e : components) {
            if (auto* shadow = dynamic_cast<const Shadow*>(e.get());
                shadow != nullptr && shadow->IsActiveAndEnabled()) {
                shadow->ModifyMesh(_mesh);
            }
        }
        if (_mesh.Vertices().empty()) {
            continue;
        }
        ++_graphics;
        const glm::mat4& m = t.LocalToWorldMatrix();
        Color tint = graphic->Tint();
        tint.a *= alpha;
        for (const UiMesh::Run& run : _mesh.Runs()) {
            // A run may join only the last batch. Joining an earlier one with the same texture
            // would change the drawing order, so textures A, B, A make three batches.
            if (_batches.empty() || _batches.back().texture != run.texture) {
                _batches.push_back({run.texture, _vertices.size(), 0});
            }
            for (size_t i = run.first; i < run.first + run.count; ++i) {
                UiVertex v = _mesh.Vertices()[i];
                v.position = glm::vec2(m * glm::vec4(v.position, 0, 1));
                v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
                _vertices.push_back(v);
            }
            _batches.back().count += run.count;
        }
    }
    for (const Transform* child : t.Children()) {
        Visit(*child, alpha);
    }
}

} // namespace Platform
