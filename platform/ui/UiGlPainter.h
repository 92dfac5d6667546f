#pragma once

#include "platform/render/Texture2D.h"

#include <cstdint>

namespace Platform {

class RenderBackend;
class UiDrawList;

// Draws a UI draw list onto the screen with a small OpenGL 3.3 program of its own,
// on the window's context, over whatever the 3D renderer left there. Textures are
// the renderer's own GPU copies, reached through the backend, so sprites made from
// images or render textures and the glyph atlases need no second upload path.
class UiGlPainter {
public:
    UiGlPainter();
    ~UiGlPainter();
    UiGlPainter(const UiGlPainter&) = delete;
    UiGlPainter& operator=(const UiGlPainter&) = delete;

    bool IsReady() const { return _program != 0; }
    // Returns the number of draw calls made.
    int Draw(const UiDrawList& list, RenderBackend& backend, int width, int height);

private:
    uint32_t _program = 0;
    uint32_t _vao = 0;
    uint32_t _vbo = 0;
    int _uScreen = -1;
    int _uTexture = -1;
    Texture2D _white{1, 1, Color::White()};
};

} // namespace Platform
