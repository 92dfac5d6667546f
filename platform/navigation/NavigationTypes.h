#pragma once

namespace Platform {

// Names the navigation components for content.
class NavigationTypes {
public:
    static void Register();
};

} // namespace Platform
