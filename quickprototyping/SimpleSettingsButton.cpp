/*
 * Runs a panel's opening and closing as one tween sequence at a time. Awake records the authored
 * sizes and then closes the panel at once; each click flips the state and builds a new sequence in
 * place of the running one. Closing collapses the active rectangles to zero size, and opening
 * reads the recorded sizes to bring them back, so the records must exist before anything shrinks.
 */
#include "quickprototyping/SimpleSettingsButton.h"

#include "appcore/audio/AudioStream.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Fields.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"
#include "quickprototyping/TweenExtensions.h"

#include <algorithm>

namespace QuickPrototyping::UI {

namespace {
constexpr glm::vec3 OpenScale{1, 1, 1};
constexpr glm::vec3 ClosedScale{0, 0, 0};
constexpr glm::vec2 CollapsedSize{0, 0};

// Adds a parent before its children. An inactive object ends the walk for its whole branch, while
// an active one without a rectangle is passed over but its children are still searched.
void Collect(Platform::Transform* t, std::vector<Platform::RectTransform*>& out) {
    if (!t->GetSceneObject()->ActiveInHierarchy()) {
        return;
    }
    if (auto* rect = dynamic_cast<Platform::RectTransform*>(t)) {
        out.push_back(rect);
    }
    for (Platform::Transform* child : t->Children()) {
        Collect(child, out);
    }
}
} // namespace

void SimpleSettingsButton::Reflect(Platform::Fields& f) {
    f("_openClip", _openClip);
    f("_openVolume", _openVolume);
    f("_openPitch", _openPitch);
    f("_closeClip", _closeClip);
    f("_closeVolume", _closeVolume);
    f("_closePitch", _closePitch);
    f("_gearClickAnimation", _gearClickAnimation);
    f("_gearOpenAnimation", _gearOpenAnimation);
    f("_gearCloseAnimation", _gearCloseAnimation);
    f("_backgroundRt", _backgroundRt);
    f("_backgroundScaleUpDuration", _backgroundScaleUpDuration);
    f("_backgroundScaleUpEase", _backgroundScaleUpEase);
    f("_backgroundScaleDownDuration", _backgroundScaleDownDuration);
    f("_backgroundScaleDownEase", _backgroundScaleDownEase);
    f("_elementScaleDownDuration", _elementScaleDownDuration);
    f("_elementScaleDownEase", _elementScaleDownEase);
    f("_elementScaleUpDuration", _elementScaleUpDuration);
    f("_elementScaleUpEase", _elementScaleUpEase);
    f("_cascadeScaleUpDelay", _cascadeScaleUpDelay);
    f("_cascadeScaleDownDelay", _cascadeScaleDownDelay);
}

void SimpleSettingsButton::Awake() {
    _button.Fetch(*this);
    if (dynamic_cast<Platform::RectTransform*>(GetTransform()) == nullptr) {
        LogError("its object has no RectTransform; it is not an interface object.");
    }
    if (!_backgroundRt) {
        LogError("_backgroundRt is not set; there is no panel to open.");
    }
    // Has to run before the hide below, which would otherwise leave zero as the size to record.
    RecordSizes();
    HideAnimation(true);
    _isShown = false;
}

void SimpleSettingsButton::OnEnable() {
    _button.Attach([this] { OnClick(); }, this);
}

void SimpleSettingsButton::OnDisable() {
    _button.Detach();
    // The panel stays where it is: no jump to the end of the running animation.
    TweenExtensions::KillIfActiveAndPlaying(_cascadeSequence, false);
}

void SimpleSettingsButton::OnDestroy() {
    if (_cascadeSequence.IsActive()) {
        _cascadeSequence.Kill(false);
    }
}

void SimpleSettingsButton::RecordSizes() {
    _startSizeDeltas.clear();
    Platform::RectTransform* background = _backgroundRt.Get();
    if (background == nullptr) {
        return;
    }
    // Inactive rectangles too: one switched on later is collapsed by the next close.
    Record(background);
    for (auto* rect : background->GetSceneObject()->GetComponentsInChildren<Platform::RectTransform>(true)) {
        Record(rect);
    }
}

void SimpleSettingsButton::Record(Platform::RectTransform* rect) {
    // The first size recorded stays. A close that starts while the panel is partly collapsed calls
    // Record again, and must not replace the authored size with a shrunken one.
    if (RecordedSize(rect) == nullptr) {
        _startSizeDeltas.emplace_back(rect, rect->SizeDelta());
    }
}

// The result points into the vector, so it is good only until the next Record or RecordSizes. Null
// means the rectangle was never recorded.
const glm::vec2* SimpleSettingsButton::RecordedSize(const Platform::RectTransform* rect) const {
    auto it = std::find_if(_startSizeDeltas.begin(), _startSizeDeltas.end(),
                           [rect](const SizeRecord& r) { return r.first.Get() == rect; });
    return it == _startSizeDeltas.end() ? nullptr : &it->second;
}

std::vector<Platform::RectTransform*> SimpleSettingsButton::ActiveRectangles() const {
    std::vector<Platform::RectTransform*> rects;
    if (Platform::RectTransform* background = _backgroundRt.Get()) {
        Collect(background, rects);
    }
    return rects;
}

Platform::Sequence SimpleSettingsButton::NewSequence() {
    // Two live sequences would pull the same sizes in different directions. The old one is dropped
    // without finishing, so a click halfway through an opening closes from where the panel stands.
    TweenExtensions::KillIfActiveAndPlaying(_cascadeSequence, false);
    _cascadeSequence = Platform::Tweens::CreateSequence().SetTarget(this);
    return _cascadeSequence;
}

void SimpleSettingsButton::OnClick() {
    // Flipped first, because the sound and the direction below are chosen by the new state.
    _isShown = !_isShown;
    if (UITweenAnimation* click = _gearClickAnimation.Get()) {
        click->Play();
    }
    Clip clip = _isShown ? _openClip : _closeClip;
    float volume = _isShown ? _openVolume : _closeVolume;
    float pitch = _isShown ? _openPitch : _closePitch;
    if (_isShown) {
        ShowAnimation(false);
    } else {
        HideAnimation(false);
    }
    // A volume of zero or a missing clip means a silent click.
    if (volume > 0 && clip) {
        AppCore::AudioStream::Play(clip, {.volume = volume, .pitch = pitch});
    }
}

void SimpleSettingsButton::ShowAnimation(bool immediate) {
    Platform::Sequence sequence = NewSequence();
    if (UITweenAnimation* close = _gearCloseAnimation.Get()) {
        close->Stop();
    }
    if (UITweenAnimation* open = _gearOpenAnimation.Get()) {
        open->Play();
    }
    if (Platform::RectTransform* background = _backgroundRt.Get()) {
        sequence.Insert(0, Platform::Tweens::Scale(background, OpenScale, _backgroundScaleUpDuration)
                               .SetEase(_backgroundScaleUpEase));
        if (const glm::vec2* size = RecordedSize(background)) {
            sequence.Insert(0, Platform::UiTweens::SizeDelta(background, *size, _backgroundScaleUpDuration)
                                   .SetEase(_backgroundScaleUpEase));
        }
        // Each direct child starts one delay after the one before. With the default 0.1, three
        // children start at 0, 0.1 and 0.2. A child without a rectangle takes no place in the
        // count.
        float t = 0;
        for (Platform::Transform* child : background->Children()) {
            if (auto* rect = dynamic_cast<Platform::RectTransform*>(child)) {
                RestoreSubtree(rect, t);
                t += _cascadeScaleUpDelay;
            }
        }
    }
    if (immediate) {
        sequence.Complete();
        if (UITweenAnimation* open = _gearOpenAnimation.Get()) {
            open->Complete();
        }
    }
}

// The whole branch gets one start time, so nested parts grow together with the child that holds
// them. An unrecorded rectangle keeps its size, but its children are still visited.
void SimpleSettingsButton::RestoreSubtree(Platform::RectTransform* rect, float time) {
    if (const glm::vec2* size = RecordedSize(rect)) {
        _cascadeSequence.Insert(
            time,
            Platform::UiTweens::SizeDelta(rect, *size, _elementScaleUpDuration).SetEase(_elementScaleUpEase));
    }
    for (Platform::Transform* child : rect->Children()) {
        if (auto* inner = dynamic_cast<Platform::RectTransform*>(child)) {
            RestoreSubtree(inner, time);
        }
    }
}

void SimpleSettingsButton::HideAnimation(bool immediate) {
    Platform::Sequence sequence = NewSequence();
    if (UITweenAnimation* open = _gearOpenAnimation.Get()) {
        open->Stop();
    }
    if (UITweenAnimation* close = _gearCloseAnimation.Get()) {
        close->Play();
    }
    std::vector<Platform::RectTransform*> rects = ActiveRectangles();
    float t = 0;
    // Walks the list backwards, so the last entry goes first and the background last. For a
    // background with children A and B, B starts at 0, A at 0.1 and the background at 0.2 by
    // default.
    for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
        // A rectangle added since creation: what it shows now is its authored size.
        Record(*it);
        sequence.Insert(t, Platform::UiTweens::SizeDelta(*it, CollapsedSize, _elementScaleDownDuration)
                               .SetEase(_elementScaleDownEase));
        t += _cascadeScaleDownDelay;
    }
    if (Platform::RectTransform* background = _backgroundRt.Get()) {
        // The scale starts at 0 rather than at the background's turn in the cascade, so the whole
        // panel shrinks while its entries are still collapsing.
        sequence.Insert(0, Platform::Tweens::Scale(background, ClosedScale, _backgroundScaleDownDuration)
                               .SetEase(_backgroundScaleDownEase));
    }
    if (immediate) {
        sequence.Complete();
        if (UITweenAnimation* close = _gearCloseAnimation.Get()) {
            close->Stop();
        }
    }
}

} // namespace QuickPrototyping::UI
