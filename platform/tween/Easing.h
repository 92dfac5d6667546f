#pragma once

#include "platform/reflect/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Platform {

// The standard easing curves. `Unset` is what a tween has when nobody chose an ease;
// it plays as the default ease, OutQuad (fast start, soft landing), which suits most
// interface and pickup motion. `Custom` marks a tween eased by a function or curve.
enum class Ease : int32_t {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
    Custom,
};

// Maps normalised time to eased progress. Every curve except the flashes starts at 0
// and ends at exactly 1; back and elastic overshoot in between.
//
// Parameters (NaN picks the curve's own default):
// - back: `overshoot` is the overshoot amount (default 1.70158, about 10 %);
// - elastic: `overshoot` is the amplitude (at least 1, default 1), `period` the
//   oscillation period in normalised time (default 0.3);
// - flash: `overshoot` is the number of flashes (rounded, at least 1, default 3; an
//   even count ends back on the start value), `period` in [-1, 1] shapes them: 0 keeps
//   every flash at full strength, towards 1 they die down onto the final value,
//   towards -1 they grow out of the start value.
class Easing {
public:
    static constexpr Ease Default = Ease::OutQuad;
    static constexpr float DefaultBackOvershoot = 1.70158f;
    static constexpr float DefaultElasticPeriod = 0.3f;
    static constexpr float DefaultFlashCount = 3.0f;

    static float Evaluate(Ease ease, float t, float overshoot, float period);
    static float Evaluate(Ease ease, float t);
    // The ease a tween plays when given `ease`: Unset becomes the default.
    static Ease Resolve(Ease ease) { return ease == Ease::Unset ? Default : ease; }
};

template <> struct EnumNames<Ease> {
    static constexpr std::array<std::pair<Ease, std::string_view>, 37> values{{
        {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},
        {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
        {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
        {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
        {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
        {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
        {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
        {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
        {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
        {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
        {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
        {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
        {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
        {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
        {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
        {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
        {Ease::Flash, "Flash"},           {Ease::InFlash, "InFlash"},
        {Ease::OutFlash, "OutFlash"},     {Ease::InOutFlash, "InOutFlash"},
        {Ease::Custom, "Custom"},
    }};
};

} // namespace Platform
