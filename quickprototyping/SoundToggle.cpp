/*
 * Ties the inherited mute toggle to the audio manager's default group, looked up on every call.
 */
#include "quickprototyping/SoundToggle.h"

#include "appcore/audio/AudioGroupManager.h"

namespace QuickPrototyping::UI {

std::shared_ptr<AppCore::IAudioGroup> SoundToggle::Group() const {
    return AppCore::AudioGroupManager::Instance()->DefaultGroup();
}

} // namespace QuickPrototyping::UI
