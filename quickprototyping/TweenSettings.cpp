/*
 * Supplies the preset for interface tweens and exposes the authored fields by name.
 */
#include "quickprototyping/TweenSettings.h"

#include "platform/reflect/Fields.h"

namespace QuickPrototyping::UI {

namespace {
constexpr float UIDuration = 0.5f;
} // namespace

// Every field but the curve is set explicitly, so the preset does not follow the member defaults:
// its duration is 0.5, not 1. With 0 loops, HasLoops is false.
TweenSettings TweenSettings::GetUISettings() {
    TweenSettings settings;
    settings._duration = UIDuration;
    settings._useCurve = false;
    settings._ease = Platform::Ease::OutQuad;
    settings._updateType = Platform::UpdateType::Normal;
    settings._loops = 0;
    settings._loopType = Platform::LoopType::Yoyo;
    settings._isIndependantUpdate = true;
    return settings;
}

void TweenSettings::Reflect(Platform::Fields& f) {
    f("_duration", _duration);
    f("_useCurve", _useCurve);
    f("_ease", _ease);
    f("_animationCurve", _animationCurve);
    f("_loops", _loops);
    f("_loopType", _loopType);
    f("_updateType", _updateType);
    f("_isIndependantUpdate", _isIndependantUpdate);
}

} // namespace QuickPrototyping::UI
