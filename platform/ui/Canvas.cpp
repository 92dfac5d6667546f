/*
 * Fits each top-level canvas to the screen by turning the screen size into one uniform scale and a
 * root rectangle measured in reference units. Enabling and disabling keep a canvas in the shared
 * active list, which both the layout pass and the drawing order walk. The scale is worked out
 * afresh on each layout, so changed settings show after the next one.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/ActiveList.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void Canvas::Reflect(Fields& f) {
    f("referenceResolution", _referenceResolution);
    f("scaleMode", _scaleMode);
    f("matchWidthOrHeight", _matchWidthOrHeight);
    f("sortingOrder", _sortingOrder);
}

float Canvas::ScaleFactorFor(glm::vec2 screen) const {
    // A size of zero or less gives 1, which keeps the divisions and logarithms below finite and
    // the factor usable as a divisor in UpdateLayout.
    if (screen.x <= 0 || screen.y <= 0 || _referenceResolution.x <= 0 || _referenceResolution.y <= 0) {
        return 1;
    }
    float byWidth = screen.x / _referenceResolution.x;
    float byHeight = screen.y / _referenceResolution.y;
    switch (_scaleMode) {
    case CanvasScaleMode::Expand:
        return std::min(byWidth, byHeight);
    case CanvasScaleMode::Shrink:
        return std::max(byWidth, byHeight);
    case CanvasScaleMode::MatchWidthOrHeight: {
        float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
        // Averaging logarithms makes opposite ratios cancel: 2 and 0.5 at match 0.5 give exp2(0.5
        // - 0.5) = 1, where a plain average would give 1.25.
        return std::exp2(std::log2(byWidth) * (1 - match) + std::log2(byHeight) * match);
    }
    }
    return 1;
}

RectTransform* Canvas::Root() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

void Canvas::UpdateLayout() {
    RectTransform* root = Root();
    if (root == nullptr) {
        // Layout runs repeatedly, so the flag limits the error to once per canvas.
        if (!_reportedPlacement) {
            _reportedPlacement = true;
            LogError("its object needs a RectTransform; it is not drawn");
        }
        return;
    }
    if (root->Parent() != nullptr) {
        return; // a canvas inside another tree is laid out as a plain element of it
    }
    glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // With the default settings a 2160 x 4320 screen gives min(2, 2.25) = 2, so the root measures
    // 1080 x 2160 units.
    _scaleFactor = ScaleFactorFor(screen);
    glm::vec3 scale(_scaleFactor, _scaleFactor, 1);
    if (root->LocalScale() != scale) {
        root->SetLocalScale(scale);
    }
    if (root->LocalRotation() != glm::quat(1, 0, 0, 0)) {
        root->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    // Only what a change of the screen reaches is laid out again; moves by others are
    // taken in by each element itself.
    root->SetRect({0, 0}, {0, 0}, {0.5f, 0.5f}, screen * 0.5f, screen / _scaleFactor);
}

std::vector<Canvas*> Canvas::Ordered() {
    std::vector<Canvas*> out;
    for (Canvas* c : ActiveList<Canvas>::Items()) {
        if (c->Root() != nullptr && c->GetTransform()->Parent() == nullptr) {
            out.push_back(c);
        }
    }
    // The sort must be stable so that canvases of equal order keep their sequence in the active
    // list.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->_sortingOrder < b->_sortingOrder; });
    return out;
}

void Canvas::UpdateAllLayouts() {
    for (Canvas* c : ActiveList<Canvas>::Items()) {
        c->UpdateLayout();
    }
}

void Canvas::Awake() {
    UpdateLayout();
}

void Canvas::OnEnable() {
    ActiveList<Canvas>::Add(this);
}

void Canvas::OnDisable() {
    ActiveList<Canvas>::Remove(this);
}

} // namespace Platform
