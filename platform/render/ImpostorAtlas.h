#pragma once

#include "platform/render/RenderBackend.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

namespace Platform {

class ImpostorSource;
class RenderTexture;
class Transform;

// Pictures of one character from a ring of angles around it, all at one elevation,
// in one texture, so every far character that looks like it is one instanced draw.
// A character with a cycle (its run, see ImpostorSource) is taken in a few poses of it,
// so a far crowd moves; one without, in its current pose. Taken again when its parts
// change or the camera's elevation drifts too far from the one the pictures were taken at.
//
// Layout: a column per angle, a row per pose of the cycle, the first pose on top.
class ImpostorAtlas {
public:
    static constexpr int Angles = 8;
    // A run read from afar needs its two strides and the passes between them.
    static constexpr int Phases = 6;
    static constexpr int CellPixels = 128;

    ImpostorAtlas();

    const std::shared_ptr<RenderTexture>& Texture() const { return _texture; }
    // The poses taken: Phases for a character with a cycle, else 1.
    int PhaseCount() const { return _phases; }
    // The pictures' height over their width, as taken.
    float HeightOverWidth() const { return _heightOverWidth; }
    bool NeedsCapture(const ImpostorSource& source, float elevation) const;
    // Draws the pictures through the backend outside any other pass, at the elevation
    // `eye` sees the character from; returns the draws made. Each picture is lit as the
    // camera sees the light, since far characters face every way under one camera.
    int Capture(RenderBackend& backend, const ImpostorSource& source, glm::vec3 eye, const LightSetup& light);

    // Texture rectangle (x, y, width, height in 0..1) of the picture nearest to seeing
    // the character from `yaw` (radians around its up, 0 = from its front) in pose `phase`
    // of the cycle (clamped to the poses taken).
    glm::vec4 Cell(float yaw, int phase = 0) const;

    // The pose, of a cycle taken in `phases` poses at even steps from its start, nearest a
    // normalised time into it; a looping state's time runs on past 1 and only its
    // fraction counts.
    static int PhaseAt(float normalizedTime, int phases);

    // Where the eye is around the character: yaw in its own frame, and elevation above
    // its horizon, both in radians.
    static float YawToEye(const Transform& root, glm::vec3 centre, glm::vec3 eye);
    static float ElevationToEye(glm::vec3 centre, glm::vec3 eye);

private:
    // One pose's pictures, from every angle; the draws made.
    int CaptureRow(RenderBackend& backend, const ImpostorSource& source, int phase, float elevation,
                   float viewerYaw, const LightSetup& light);

    std::shared_ptr<RenderTexture> _texture;
    const ImpostorSource* _capturedFrom = nullptr;
    uint64_t _capturedVersion = 0;
    float _elevation = 0;
    float _heightOverWidth = 1;
    int _phases = 1;
    bool _captured = false;
};

} // namespace Platform
