#pragma once

#include "platform/core/Behaviour.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include <string_view>

namespace Platform {

// Marks walkable ground: the solid box colliders on this object and below it (except
// those of obstacles) are baked into the navigation mesh when the scene loads, for an
// agent of the given size.
class NavMeshSurface : public Behaviour {
public:
    static constexpr std::string_view ContentName = "NavMeshSurface";
    const NavMeshBuildSettings& BuildSettings() const { return _settings; }
    NavMeshBuildSettings& BuildSettings() { return _settings; }

    void Reflect(Fields& f) override;

private:
    NavMeshBuildSettings _settings;
};

} // namespace Platform
