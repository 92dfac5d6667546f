#pragma once

#include "quickprototyping/GroupMuteToggle.h"

#include <string_view>

namespace QuickPrototyping::UI {

// On while the music plays.
class MusicToggle : public GroupMuteToggle {
public:
    static constexpr std::string_view ContentName = "MusicToggle";

protected:
    std::shared_ptr<AppCore::IAudioGroup> Group() const override;
};

} // namespace QuickPrototyping::UI
