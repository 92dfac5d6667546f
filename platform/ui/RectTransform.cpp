#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/reflect/Fields.h"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>
#include <vector>

namespace Platform {

// A crowd's widgets hold thousands of these: the layout's own state stays within one
// cache line beyond the transform.
static_assert(sizeof(RectTransform) <= sizeof(Transform) + 64);

void RectTransform::Reflect(Fields& f) {
    Transform::Reflect(f);
    f("anchorMin", _anchorMin);
    f("anchorMax", _anchorMax);
    f("pivot", _pivot);
    f("anchoredPosition", _anchoredPosition);
    f("sizeDelta", _sizeDelta);
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    AdoptMoves();
    _anchorMin = v;
    UpdateLayout();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    AdoptMoves();
    _anchorMax = v;
    UpdateLayout();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    AdoptMoves();
    _anchorMin = min;
    _anchorMax = max;
    UpdateLayout();
}

bool RectTransform::ChildrenLaidOut() const {
    for (Transform* child : Children()) {
        auto* rt = dynamic_cast<const RectTransform*>(child);
        if (rt == nullptr || !rt->SizeKnown()) {
            return false;
        }
    }
    return true;
}

void RectTransform::MoveAnchors(glm::vec2 min, glm::vec2 max) {
    AdoptMoves();
    _anchorMin = min;
    _anchorMax = max;
    // What LayoutTree does when every child is laid out here: they are skipped unless the
    // rectangle they lie in changed size.
    if (Place(ParentRect())) {
        LayoutChildren(*this, Rect(), true);
    }
}

void RectTransform::SetPivot(glm::vec2 v) {
    AdoptMoves();
    bool moved = v != _pivot;
    _pivot = v;
    LayoutTree(ParentRect(), moved);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    if (!LaidOut()) {
        return _anchoredPosition;
    }
    return _anchoredPosition + (glm::vec2(LocalPosition()) - _placed);
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    AdoptMoves();
    _anchoredPosition = v;
    // Children sit relative to the pivot, so only this element moves, unless the move
    // also brought a size from a new parent rectangle.
    if (Place(ParentRect())) {
        LayoutChildren(*this, Rect(), true);
    }
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    AdoptMoves();
    _sizeDelta = v;
    UpdateLayout();
}

void RectTransform::SetRect(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                            glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    AdoptMoves();
    bool moved = pivot != _pivot;
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    LayoutTree(ParentRect(), moved);
}

float RectTransform::ZRotation() const {
    return LocalEulerAngles().z;
}

void RectTransform::SetZRotation(float degrees) {
    glm::vec3 e = LocalEulerAngles();
    SetLocalEulerAngles({e.x, e.y, degrees});
}

glm::vec2 RectTransform::Size() const {
    if (SizeKnown()) {
        return _size;
    }
    // Not placed yet: up to the nearest element whose size is known, then down again,
    // without recursion, so a deep tree costs one walk and no stack.
    std::vector<const RectTransform*> unplaced;
    glm::vec2 size(0);
    for (const RectTransform* r = this; r != nullptr; r = dynamic_cast<const RectTransform*>(r->Parent())) {
        if (r->SizeKnown()) {
            size = r->_size;
            break;
        }
        unplaced.push_back(r);
    }
    for (auto it = unplaced.rbegin(); it != unplaced.rend(); ++it) {
        size = (*it)->SizeIn(size);
    }
    return size;
}

glm::vec2 RectTransform::SizeIn(glm::vec2 parentSize) const {
    return parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
}

UiRect RectTransform::Rect() const {
    glm::vec2 size = Size();
    glm::vec2 min = -_pivot * size;
    return {min, min + size};
}

std::array<glm::vec2, 4> RectTransform::WorldCorners() const {
    UiRect r = Rect();
    const glm::mat4& m = LocalToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0, 1)); };
    return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

UiRect RectTransform::WorldRect() const {
    auto c = WorldCorners();
    UiRect r{c[0], c[0]};
    for (const glm::vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

bool RectTransform::WorldToLocalPoint(glm::vec2 world, glm::vec2& local) const {
    const glm::mat4& m = LocalToWorldMatrix();
    // The screen plane maps onto the element's plane through the 2x2 part; a zero
    // scale leaves no inside to hit.
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) {
        return false;
    }
    glm::vec2 q = world - glm::vec2(m[3][0], m[3][1]);
    local = {(d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det};
    return true;
}

bool RectTransform::ContainsWorldPoint(glm::vec2 world) const {
    glm::vec2 local;
    return WorldToLocalPoint(world, local) && Rect().Contains(local);
}

void RectTransform::UpdateLayout() {
    LayoutTree(ParentRect(), false);
}

void RectTransform::Awake() {
    // An element an ancestor has just placed is left as it is: laying out every
    // subtree again as each of its objects wakes would cost the square of the depth.
    if (SizeKnown()) {
        return;
    }
    // Before the object's other components wake, so they read a placed local position.
    UpdateLayout();
}

void RectTransform::OnParentChanged() {
    if (LaidOut() && Parent() != _layoutParent) {
        // A re-parent keeps the local (or world) position as for any transform; the
        // anchored position is what that position means under the new parent.
        _anchoredPosition = glm::vec2(LocalPosition()) - AnchorReference(ParentRect());
        _placed = LocalPosition();
        _layoutParent = Parent();
        UpdateLayout();
    }
}

UiRect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(Parent())) {
        return p->Rect();
    }
    return {};
}

glm::vec2 RectTransform::AnchorReference(const UiRect& parentRect) const {
    glm::vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parentRect.min + parentRect.Size() * anchor;
}

void RectTransform::AdoptMoves() {
    if (LaidOut()) {
        glm::vec2 local(LocalPosition());
        _anchoredPosition += local - _placed;
        _placed = local;
    }
}

bool RectTransform::Place(const UiRect& parentRect) {
    AdoptMoves();
    bool known = SizeKnown();
    glm::vec3 local = LocalPosition();
    glm::vec2 target = AnchorReference(parentRect) + _anchoredPosition;
    if (!LaidOut() || target != glm::vec2(local)) {
        SetLocalPosition({target, local.z});
    }
    _placed = target;
    glm::vec2 size = SizeIn(parentRect.Size());
    bool resized = !known || size != _size;
    _size = size;
    _layoutParent = Parent();
    return resized;
}

void RectTransform::LayoutTree(const UiRect& parentRect, bool pivotMoved) {
    bool changed = Place(parentRect) || pivotMoved;
    LayoutChildren(*this, Rect(), changed);
}

void RectTransform::LayoutChildren(Transform& t, const UiRect& rect, bool changed) {
    for (Transform* child : t.Children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(child)) {
            if (!changed && rt->SizeKnown()) {
                continue;
            }
            rt->LayoutTree(rect, false);
        } else {
            // Below a plain transform the rectangle is always the empty one.
            LayoutChildren(*child, UiRect{}, false);
        }
    }
}

} // namespace Platform
