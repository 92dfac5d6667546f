#pragma once

#include "quickprototyping/GroupMuteToggle.h"

#include <string_view>

namespace QuickPrototyping::UI {

// On while the sound effects (the default group) plays.
class SoundToggle : public GroupMuteToggle {
public:
    static constexpr std::string_view ContentName = "SoundToggle";

protected:
    std::shared_ptr<AppCore::IAudioGroup> Group() const override;
};

} // namespace QuickPrototyping::UI
