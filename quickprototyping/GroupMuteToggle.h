#pragma once

#include "appcore/audio/IAudioGroup.h"
#include "quickprototyping/BoundToggle.h"

#include <memory>

namespace QuickPrototyping::UI {

// On while one audio group is not muted; a click mutes or unmutes that group. The audio
// settings service keeps the group's mute in the preferences.
class GroupMuteToggle : public BoundToggle {
public:
    ~GroupMuteToggle() override = default;

protected:
    void Awake() override;
    bool CurrentValue() const override;
    void Invert() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnMuteChanged(bool mute);
    virtual std::shared_ptr<AppCore::IAudioGroup> Group() const = 0;

private:
    // Held so the subscription is taken from the same layer it was given to.
    std::shared_ptr<AppCore::IAudioGroup> _subscribed;
};

} // namespace QuickPrototyping::UI
