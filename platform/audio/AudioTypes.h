#pragma once

namespace Platform {

// Names the audio module's component and asset types for content.
class AudioTypes {
public:
    static void Register();
};

} // namespace Platform
