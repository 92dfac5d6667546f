#pragma once

namespace Platform {

// Start-up entry point of the rendering module: names its component types for
// content and registers the loaders of materials, textures, sprites and render
// textures with the asset library.
class RenderTypes {
public:
    static void Register();
};

} // namespace Platform
