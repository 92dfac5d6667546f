#include "quickprototyping/GroupMuteToggle.h"

#include "appcore/audio/AudioContainerExtensions.h"
#include "appcore/audio/AudioSettingsManager.h"

namespace QuickPrototyping::UI {

void GroupMuteToggle::Awake() {
    BoundToggle::Awake();
    // The stored choices reach the groups when the settings service starts; the toggle
    // must show those, and its writes must be kept.
    AppCore::AudioSettingsManager::Instance();
}

bool GroupMuteToggle::CurrentValue() const {
    std::shared_ptr<AppCore::IAudioGroup> group = Group();
    return group && !group->Settings().Mute();
}

void GroupMuteToggle::Invert() {
    std::shared_ptr<AppCore::IAudioGroup> group = Group();
    if (group) {
        AppCore::AudioContainerExtensions::SetMute(group.get(), !group->Settings().Mute());
    }
}

void GroupMuteToggle::Subscribe() {
    Unsubscribe();
    _subscribed = Group();
    if (_subscribed) {
        _subscribed->Settings().OnMute().Subscribe(this, &GroupMuteToggle::OnMuteChanged);
    }
}

void GroupMuteToggle::Unsubscribe() {
    if (_subscribed) {
        _subscribed->Settings().OnMute().Unsubscribe(this, &GroupMuteToggle::OnMuteChanged);
        _subscribed.reset();
    }
}

void GroupMuteToggle::OnMuteChanged(bool) {
    UpdateToggle();
}

} // namespace QuickPrototyping::UI
