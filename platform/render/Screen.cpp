/*
 * Stores the drawable size, with sides of at least 1 and a positive scale.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace Platform {

void Screen::SetSize(int width, int height, float pixelScale) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    _pixelScale = pixelScale > 0 ? pixelScale : 1.0f;
}

} // namespace Platform
