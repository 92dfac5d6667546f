#pragma once

#include "platform/ui/FontCache.h"
#include "platform/ui/UiDrawList.h"

#include <memory>

namespace Platform {

class Renderer;
class SceneHost;
class UiGlPainter;

// Draws every canvas once per frame in the host's render phase. Phase hooks run in
// the order they were added, so make it after the 3D renderer: the interface then
// lies over the scene. With the null render backend it still lays out and builds
// the frame's triangles (fonts included) and only skips the draw calls, unless the 3D
// renderer has stopped collecting what it does not draw: then no list is built either.
class UiRenderer {
public:
    UiRenderer(SceneHost& host, Renderer& renderer);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // What the hook runs; callable directly outside a frame.
    void RenderFrame();

    const UiDrawList& DrawList() const { return _drawList; }
    int LastDrawCalls() const { return _drawCalls; }
    FontCache& Fonts() { return _fonts; }

private:
    SceneHost& _host;
    Renderer& _renderer;
    int _hookId = 0;
    FontCache _fonts;
    UiDrawList _drawList;
    std::unique_ptr<UiGlPainter> _painter;
    int _drawCalls = 0;
};

} // namespace Platform
