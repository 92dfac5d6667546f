#pragma once

#include "platform/core/Behaviour.h"
#include "platform/reflect/EnumNames.h"

#include <array>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

namespace Platform {

class RectTransform;

enum class CanvasScaleMode {
    // The whole reference area stays visible: the smaller of the width and height
    // ratios (width on a phone taller than 9:16, height on a wide desktop window).
    Expand,
    // The reference area covers the screen: the larger ratio.
    Shrink,
    // A blend of the two ratios by matchWidthOrHeight (0 width, 1 height), in log space.
    MatchWidthOrHeight,
};

template <> struct EnumNames<CanvasScaleMode> {
    static constexpr std::array<std::pair<CanvasScaleMode, std::string_view>, 3> values{
        {{CanvasScaleMode::Expand, "Expand"},
         {CanvasScaleMode::Shrink, "Shrink"},
         {CanvasScaleMode::MatchWidthOrHeight, "MatchWidthOrHeight"}}};
};

// The root of a screen-space interface. Its object must have a RectTransform; at the
// top of the scene the canvas sizes it to the screen in reference units (a
// 1080 x 1920 portrait layout by default), scaled so one world unit is one pixel.
// (Below another object it is a plain element of that tree.)
// Canvases draw in ascending sorting order (creation order breaks ties) and the
// elements of one canvas in hierarchy order: parents before children, siblings in
// order, so later elements lie on top.
class Canvas : public Behaviour {
public:
    static constexpr std::string_view ContentName = "Canvas";
    void Reflect(Fields& f) override;

    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 r) { _referenceResolution = r; }
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode m) { _scaleMode = m; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { _matchWidthOrHeight = m; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Pixels per reference unit for a screen of that size.
    float ScaleFactorFor(glm::vec2 screen) const;
    float ScaleFactor() const { return _scaleFactor; }
    RectTransform* Root() const;

    // Sizes the root to the screen and places every element below it.
    void UpdateLayout();

    // Enabled top-level canvases on active objects, in drawing order.
    static std::vector<Canvas*> Ordered();
    static void UpdateAllLayouts();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 _referenceResolution{1080, 1920};
    CanvasScaleMode _scaleMode = CanvasScaleMode::Expand;
    float _matchWidthOrHeight = 0;
    int _sortingOrder = 0;

    float _scaleFactor = 1;
    bool _reportedPlacement = false;
};

} // namespace Platform
