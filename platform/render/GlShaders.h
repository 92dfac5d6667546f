/*
 * Declares the shader texts as constant pointers in vertex and fragment pairs; the outputs of a
 * vertex stage must match the inputs of its partner by name and type.
 */
#pragma once

namespace Platform {

// GLSL 3.30 sources of the backend's five programs.
struct GlShaders {
    static const char* const MeshVertex;
    static const char* const MeshFragment;
    static const char* const ShadowVertex;
    static const char* const ShadowFragment;
    static const char* const ParticleVertex;
    static const char* const ParticleFragment;
    static const char* const ColorVertex;
    static const char* const ColorFragment;
    static const char* const ImpostorVertex;
    static const char* const ImpostorFragment;
};

} // namespace Platform
