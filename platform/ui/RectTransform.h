#pragma once

#include "platform/core/Transform.h"
#include "platform/ui/UiRect.h"

#include <array>
#include <glm/vec2.hpp>
#include <string_view>

namespace Platform {

// The transform of a UI element: a rectangle placed relative to its parent's.
//
// The anchors are fractions of the parent rectangle (min and max corner); when they
// differ the element stretches with its parent. The size is the anchored span plus
// the size delta. The pivot (fractions of the own rectangle) is the point that the
// anchored position places, relative to the anchor reference point (the anchors
// mixed by the pivot), and the point the element rotates and scales around.
//
// Local scale and the Z rotation are the transform's own. The local position is
// derived from the anchors; a write to it (a tween, SetPosition, a re-parent) is
// taken into the anchored position at the next layout, so both views stay in step.
// Under a Canvas the world units are screen pixels, origin at the bottom left.
class RectTransform : public Transform {
public:
    static constexpr std::string_view ContentName = "RectTransform";
    void Reflect(Fields& f) override;

    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 v);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 v);
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 v);

    // All five at once, with one layout pass.
    void SetRect(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
                 glm::vec2 sizeDelta);

    float ZRotation() const;
    void SetZRotation(float degrees);

    // Size of the own rectangle in local units.
    glm::vec2 Size() const;
    // The own rectangle in local units, the pivot at the origin.
    UiRect Rect() const;
    // Lower left, upper left, upper right, lower right, in world units.
    std::array<glm::vec2, 4> WorldCorners() const;
    // Bounds of the world corners (the screen rectangle under a canvas).
    UiRect WorldRect() const;
    // A world (screen) point in the own local units; false when the element is
    // scaled to nothing and has no inside.
    bool WorldToLocalPoint(glm::vec2 world, glm::vec2& local) const;
    bool ContainsWorldPoint(glm::vec2 world) const;

    // Places this element and every element below it from their anchors.
    void UpdateLayout();

    // Whether every child is a RectTransform laid out in this element. Then, for as long as
    // the children stay the same (their count and Departures()), a move that keeps this
    // element's size leaves them as they are, and MoveAnchors need not look at them.
    bool ChildrenLaidOut() const;
    // SetAnchors for an element whose children were laid out, as ChildrenLaidOut() told the
    // caller while they were the same as now: they are laid out again only when the size
    // changes. An element that follows a point over the screen moves every frame.
    void MoveAnchors(glm::vec2 min, glm::vec2 max);

protected:
    void Awake() override;
    void OnParentChanged() override;

private:
    // Whether the last layout's size still holds: every change of a size input lays
    // the element out again, and a new parent is seen here before the layout.
    bool SizeKnown() const { return _layoutParent == Parent(); }
    bool LaidOut() const { return _layoutParent != this; }
    glm::vec2 SizeIn(glm::vec2 parentSize) const;
    UiRect ParentRect() const;
    glm::vec2 AnchorReference(const UiRect& parentRect) const;
    void AdoptMoves();
    // Returns whether the own rectangle, in which the children lie, changed size.
    bool Place(const UiRect& parentRect);
    // `pivotMoved`: the children's rectangle moved even if its size stayed.
    void LayoutTree(const UiRect& parentRect, bool pivotMoved);
    // Children already laid out in this same rectangle are left as they are, unless it
    // `changed`: every setter lays its own subtree out at once and moves by others are
    // taken in lazily, so walking them would only repeat their last layout.
    static void LayoutChildren(Transform& t, const UiRect& rect, bool changed);

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0};
    glm::vec2 _sizeDelta{100};

    // What the last layout wrote to the local position, to tell moves by others apart.
    glm::vec2 _placed{0};
    glm::vec2 _size{0};
    // The parent of the last layout; the element itself until it is first laid out (no
    // transform is its own parent). Kept to these 64 bytes, since a crowd's widgets hold
    // thousands of them.
    const Transform* _layoutParent = this;
};

} // namespace Platform
