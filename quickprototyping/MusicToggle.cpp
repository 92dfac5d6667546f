/*
 * Supplies the music group to the base, which does the reading, muting and subscribing through it.
 */
#include "quickprototyping/MusicToggle.h"

#include "appcore/audio/AudioGroupManager.h"

namespace QuickPrototyping::UI {

std::shared_ptr<AppCore::IAudioGroup> MusicToggle::Group() const {
    return AppCore::AudioGroupManager::Instance()->MusicGroup();
}

} // namespace QuickPrototyping::UI
