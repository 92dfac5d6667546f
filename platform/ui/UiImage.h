#pragma once

#include "platform/reflect/EnumNames.h"
#include "platform/reflect/MethodBinder.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Platform {

enum class ImageType : uint8_t { Simple, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

template <> struct EnumNames<ImageType> {
    static constexpr std::array<std::pair<ImageType, std::string_view>, 2> values{
        {{ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"}}};
};
template <> struct EnumNames<FillMethod> {
    static constexpr std::array<std::pair<FillMethod, std::string_view>, 3> values{
        {{FillMethod::Horizontal, "Horizontal"},
         {FillMethod::Vertical, "Vertical"},
         {FillMethod::Radial360, "Radial360"}}};
};

// A sprite (or a plain colour without one) stretched over the element's rectangle,
// or fitted inside it with preserveAspect. A filled image shows only the fill amount
// of it: from the left or right (origin 0 or 1), the bottom or top (0 or 1), or
// around the centre starting at the bottom, right, top or left edge (0 to 3).
// Content names it "Image"; in code it is UiImage, beside the screenshot's Image.
class UiImage : public Graphic {
public:
    static constexpr std::string_view ContentName = "Image";
    static void Bind(MethodBinder<UiImage>& bind);
    void Reflect(Fields& f) override;

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    float FillAmount() const { return _fillAmount; }
    // Kept within [0, 1].
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }

    // The rectangle the sprite covers: the element's, or the largest one of the
    // sprite's shape inside it with preserveAspect (kept at the pivot).
    UiRect DrawRect() const;
    void PopulateMesh(UiMesh& mesh) const override;

private:
    // Small fields first, into the padding the graphic leaves: a crowd's health bars
    // hold thousands of images, and these keep one at 128 bytes.
    bool _preserveAspect = false;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    bool _fillClockwise = true;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    std::shared_ptr<Sprite> _sprite;
};

} // namespace Platform
