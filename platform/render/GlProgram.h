#pragma once

#include <epoxy/gl.h>

namespace Platform {

// Compiles and links one GLSL program on the current context.
class GlProgram {
public:
    // Throws std::runtime_error with the driver's log when a stage does not compile or link.
    static GLuint Build(const char* vertexSource, const char* fragmentSource);

private:
    static GLuint Compile(GLenum kind, const char* source);
};

} // namespace Platform
