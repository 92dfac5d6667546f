#pragma once

namespace Platform {

// Names the physics components for content.
class PhysicsTypes {
public:
    static void Register();
};

} // namespace Platform
