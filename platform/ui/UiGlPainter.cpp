/*
 * Turns a finished list of interface triangles into OpenGL draws on the window's own framebuffer.
 * The constructor compiles one shader program and describes the vertex layout once; Draw then
 * uploads the whole vertex list into a single buffer and issues one draw call per batch. Program
 * id 0 doubles as the failure state: when the shader does not build, Draw does nothing and the
 * destructor has nothing to delete. A SavedState on Draw's stack records selected GL state before
 * the changes and writes it back on return.
 */
#include "platform/ui/UiGlPainter.h"

#include "platform/core/Log.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/UiDrawList.h"

#include <cstddef>
#include <epoxy/gl.h>
#include <string>

namespace Platform {

namespace {
// Positions arrive in pixels with the origin at the lower left and are mapped to clip space: at a
// screen width of 800, x = 0 becomes -1, 400 becomes 0 and 800 becomes 1.
const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* FragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Puts back what the 3D renderer expects to find, whatever the interface changed.
class SavedState {
public:
    // Construct it before the first state change, because it records whatever is set at that
    // moment.
    SavedState() {
        _depth = glIsEnabled(GL_DEPTH_TEST);
        _cull = glIsEnabled(GL_CULL_FACE);
        _blend = glIsEnabled(GL_BLEND);
        _scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_CURRENT_PROGRAM, &_program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &_vao);
        glGetIntegerv(GL_BLEND_SRC_RGB, &_srcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &_dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &_srcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &_dstAlpha);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &_depthMask);
    }
    ~SavedState() {
        Set(GL_DEPTH_TEST, _depth);
        Set(GL_CULL_FACE, _cull);
        Set(GL_BLEND, _blend);
        Set(GL_SCISSOR_TEST, _scissor);
        glBlendFuncSeparate(_srcRgb, _dstRgb, _srcAlpha, _dstAlpha);
        glDepthMask(_depthMask);
        glUseProgram(static_cast<GLuint>(_program));
        glBindVertexArray(static_cast<GLuint>(_vao));
    }

private:
    static void Set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
    GLboolean _depth, _cull, _blend, _scissor, _depthMask;
    GLint _program = 0, _vao = 0, _srcRgb = 0, _dstRgb = 0, _srcAlpha = 0, _dstAlpha = 0;
};
} // namespace

UiGlPainter::UiGlPainter() {
    GLuint p = 0;
    try {
        p = GlProgram::Build(VertexSource, FragmentSource);
    } catch (const std::exception& ex) {
        Log::Error(std::string("The interface shader did not build; the interface is not drawn: ") +
                   ex.what());
        return;
    }
    _program = p;
    _uScreen = glGetUniformLocation(p, "uScreen");
    _uTexture = glGetUniformLocation(p, "uTexture");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    // The array object records the buffer bound at each glVertexAttribPointer call, so both must
    // be bound before the attributes are described. The component counts and offsets follow
    // UiVertex and have to change with it.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
}

UiGlPainter::~UiGlPainter() {
    if (_vbo != 0) {
        glDeleteBuffers(1, &_vbo);
    }
    if (_vao != 0) {
        glDeleteVertexArrays(1, &_vao);
    }
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

int UiGlPainter::Draw(const UiDrawList& list, RenderBackend& backend, int width, int height) {
    // Returning before SavedState leaves the GL state untouched, and the size check keeps a zero
    // out of the shader's division by uScreen.
    if (_program == 0 || list.Vertices().empty() || width <= 0 || height <= 0) {
        return 0;
    }
    SavedState saved;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colour is mixed by source alpha, while alpha itself accumulates coverage: 0.5 drawn over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75, where source alpha as the factor for both would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Texture names first: the backend may upload (and bind) while it makes them.
    std::vector<GLuint> textures;
    textures.reserve(list.Batches().size());
    for (const UiDrawList::Batch& b : list.Batches()) {
        // One entry per batch keeps index i the same in both lists. A batch with no texture gets
        // the white pixel, which leaves the vertex colour unchanged when multiplied.
        textures.push_back(backend.NativeTexture(b.texture != nullptr ? *b.texture : _white));
    }

    glUseProgram(_program);
    glUniform2f(_uScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_uTexture, 0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(UiVertex)),
                 list.Vertices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (size_t i = 0; i < list.Batches().size(); ++i) {
        const UiDrawList::Batch& b = list.Batches()[i];
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++calls;
    }
    return calls;
}

} // namespace Platform
