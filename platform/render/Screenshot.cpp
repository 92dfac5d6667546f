/*
 * Turns the GL back buffer into an Image with its top row first, and stores such an Image as a
 * PNG. A failed read gives a 0 by 0 Image, which WritePng refuses, so one can feed the other
 * without a check in between. RenderFrames drives host and window frame by frame; it files a
 * capture request with the window before the last Present and returns what the window reports
 * afterwards.
 */
#include "platform/render/Screenshot.h"

#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/render/Window.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>
#include <fstream>
#include <stb_image_write.h>

namespace Platform {

Image Screenshot::ReadBackBuffer(int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) {
        return image;
    }
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must arrive without padding, since the flip below steps by exactly width * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) {
        Log::Error("The screen could not be read back");
        return image;
    }
    image.width = width;
    image.height = height;
    image.rgba.resize(bottomUp.size());
    size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        // GL's row 0 is the bottom one; files start at the top.
        std::memcpy(&image.rgba[row * rowBytes], &bottomUp[(height - 1 - row) * rowBytes], rowBytes);
    }
    // The window has no use for alpha; a PNG viewer would show holes.
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return image;
}

bool Screenshot::WritePng(const Image& image, const std::filesystem::path& file) {
    // The encoder reads height rows of width * 4 bytes, so a shorter buffer would be read past its
    // end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("Screenshot '" + file.string() + "' not written: there is no picture");
        return false;
    }
    // The error code keeps create_directories from throwing; a folder that is still missing shows
    // up as a failed stream below.
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // Encoded in memory and written here: the library's own file writing does not
    // notice a full disk, and a half-written picture must not pass for a screenshot.
    std::vector<unsigned char> png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and reaches png
    // through the context argument.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(context)->insert(
            static_cast<std::vector<unsigned char>*>(context)->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                               image.width * 4) == 0) {
        Log::Error("Screenshot '" + file.string() + "' could not be encoded");
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so a late write error is in the stream's state before it
    // is tested.
    out.close();
    if (!out) {
        Log::Error("Screenshot '" + file.string() + "' could not be written");
        return false;
    }
    Log::Info("Screenshot written to '" + file.string() + "'");
    return true;
}

bool Screenshot::RenderFrames(SceneHost& host, Window& window, int frames, const std::filesystem::path& file,
                              double dt) {
    frames = std::max(1, frames);
    for (int i = 0; i < frames; ++i) {
        if (window.PumpEvents().quit) {
            Log::Warning("Screenshot '" + file.string() + "' not taken: the window was closed");
            return false;
        }
        host.Frame(dt);
        // Requested after the last frame is drawn but before it is presented, so earlier frames
        // are not captured.
        if (i == frames - 1) {
            window.RequestScreenshot(file);
        }
        window.Present();
    }
    return window.LastScreenshotWritten();
}

} // namespace Platform
