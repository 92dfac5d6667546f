#pragma once

namespace Platform {

// Names the animation module's component and asset types for content.
class AnimationTypes {
public:
    static void Register();
};

} // namespace Platform
