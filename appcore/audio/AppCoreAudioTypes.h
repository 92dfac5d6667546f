#pragma once

namespace AppCore {

// Names the audio framework's components for content and provides the three audio
// services to start-up.
class AppCoreAudioTypes {
public:
    static void Register();
};

} // namespace AppCore
