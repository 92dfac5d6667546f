/*
 * Renders a character into a grid of small pictures and later tells a caller which one to show.
 * Capture records what the pictures are taken from, sizes the texture, fixes the pictures'
 * proportions, then poses the character once per row and leaves each row to CaptureRow, which
 * makes one pass per angle. Capture must set _phases and _heightOverWidth before any row is drawn,
 * since CaptureRow sizes its view from the latter and Cell divides the texture by the former.
 * YawToEye, ElevationToEye and PhaseAt turn a live view and an animation time into the inputs of
 * NeedsCapture and Cell.
 */
#include "platform/render/ImpostorAtlas.h"

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/render/ImpostorSource.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace Platform {

namespace {

// Past this change of elevation the pictures show the character from visibly the wrong height.
constexpr float ElevationTolerance = glm::radians(12.0f);
constexpr float TwoPi = glm::two_pi<float>();

// The engine's view convention: look along +z with y up, z mirrored into GL's eye space.
glm::mat4 LookFrom(glm::vec3 eye, glm::vec3 target) {
    // The eye and target must differ, or normalising gives NaN; CaptureRow keeps them at least 4
    // mm apart through its radius floor.
    glm::vec3 forward = glm::normalize(target - eye);
    glm::vec3 up(0, 1, 0);
    // Within about 2.6 degrees of vertical, the cross product with y would be close to zero, so z
    // stands in as the up hint.
    if (std::fabs(glm::dot(forward, up)) > 0.999f) {
        up = glm::vec3(0, 0, 1);
    }
    glm::vec3 right = glm::normalize(glm::cross(up, forward));
    up = glm::cross(forward, right);
    glm::mat4 rotation(1);
    rotation[0] = glm::vec4(right, 0);
    rotation[1] = glm::vec4(up, 0);
    rotation[2] = glm::vec4(forward, 0);
    // The rotation's columns are orthonormal, so its transpose is its inverse; the eye is moved to
    // the origin first, then turned.
    glm::mat4 view = glm::transpose(rotation) * glm::translate(glm::mat4(1), -eye);
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * view;
}

} // namespace

ImpostorAtlas::ImpostorAtlas() : _texture(std::make_shared<RenderTexture>(Angles * CellPixels, CellPixels)) {}

// The version is compared only for the source the pictures came from. Another character sharing
// them counts its own joins and leaves, so its number says nothing about these pictures.
bool ImpostorAtlas::NeedsCapture(const ImpostorSource& source, float elevation) const {
    return !_captured || (_capturedFrom == &source && _capturedVersion != source.PartsVersion()) ||
           std::fabs(elevation - _elevation) > ElevationTolerance;
}

int ImpostorAtlas::Capture(RenderBackend& backend, const ImpostorSource& source, glm::vec3 viewer,
                           const LightSetup& light) {
    // This first WorldCentre call also refreshes stale bounds while the character still holds its
    // playing pose. The poses set below don't change the parts version, so every row sees the same
    // centre and size.
    float elevation = ElevationToEye(source.WorldCentre(), viewer);
    glm::vec3 seen = source.WorldCentre() - viewer;
    float viewerYaw = std::atan2(seen.x, seen.z);
    _captured = true;
    _capturedFrom = &source;
    _capturedVersion = source.PartsVersion();
    _elevation = elevation;

    Animator* cycle = source.CycleAnimator();
    int phases = cycle != nullptr ? Phases : 1;
    // The texture is replaced only when the row count changes: 1024 by 128 pixels for one pose,
    // 1024 by 768 for six. A holder of the old pointer keeps the old texture, so Texture() has to
    // be read again after a capture.
    if (phases != _phases) {
        _phases = phases;
        _texture = std::make_shared<RenderTexture>(Angles * CellPixels, _phases * CellPixels);
    }
    // The character is posed for each picture and given back the pose it was playing.
    std::vector<Transform::LocalPose> playing;
    if (cycle != nullptr) {
        playing = cycle->SaveBones();
    }

    float radius = std::max(source.WorldRadius(), 1e-3f);
    // Seen from above, the picture's height mixes the character's height and depth.
    float halfWidth = std::clamp(source.WorldHalfWidth(), 1e-3f, radius);
    // At elevation 0 this is just the half height. The radius caps it, as no view of the bounding
    // sphere needs more.
    float halfHeight = std::clamp(
        source.WorldHalfHeight() * std::cos(elevation) + halfWidth * std::sin(elevation), 1e-3f, radius);
    _heightOverWidth = halfHeight / halfWidth;
    int draws = 0;
    for (int phase = 0; phase < _phases; ++phase) {
        if (cycle != nullptr) {
            // Poses sit at even steps from 0 and stop short of 1: with six, 0, 1/6 and so on up to
            // 5/6. Time 1 would repeat the first pose of a loop.
            cycle->PoseState(source.CycleState(), static_cast<float>(phase) / static_cast<float>(_phases));
        }
        draws += CaptureRow(backend, source, phase, elevation, viewerYaw, light);
    }
    if (cycle != nullptr) {
        cycle->RestoreBones(playing);
    }
    return draws;
}

int ImpostorAtlas::CaptureRow(RenderBackend& backend, const ImpostorSource& source, int phase,
                              float elevation, float viewerYaw, const LightSetup& light) {
    const Transform* root = source.GetTransform();
    glm::vec3 centre = source.WorldCentre();
    float radius = std::max(source.WorldRadius(), 1e-3f);
    float halfWidth = std::clamp(source.WorldHalfWidth(), 1e-3f, radius);
    // Undoes the division made in Capture, so the view has exactly the proportions that
    // HeightOverWidth reports.
    float halfHeight = halfWidth * _heightOverWidth;
    int draws = 0;
    for (int angle = 0; angle < Angles; ++angle) {
        float yaw = TwoPi * static_cast<float>(angle) / Angles;
        // Yaw 0 puts the eye on the root's +z side and a quarter turn on its +x side, the same
        // convention YawToEye measures in. The two must change together.
        glm::vec3 local(std::sin(yaw) * std::cos(elevation), std::sin(elevation),
                        std::cos(yaw) * std::cos(elevation));
        glm::vec3 eye = centre + root->Rotation() * local * (radius * 4);

        RenderPass pass;
        pass.target = _texture.get();
        pass.x = angle * CellPixels;
        pass.y = phase * CellPixels;
        pass.width = pass.height = CellPixels;
        pass.clearColor = Color::Clear();
        pass.view = LookFrom(eye, centre);
        // The eye is 4 radii from the centre, so the bounding sphere spans depths of 3 to 5 radii,
        // well within the 1 to 7 kept here.
        pass.projection = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, radius, radius * 7);
        pass.cameraPosition = eye;
        pass.light = light;
        glm::vec3 look = centre - eye;
        // Turning the light by the yaw between the real view and this one keeps it at the same
        // side of the picture. If the viewer looks along yaw 0 and this eye along 90 degrees, the
        // light turns 90 degrees too.
        float turn = std::atan2(look.x, look.z) - viewerYaw;
        pass.light.direction = glm::angleAxis(turn, glm::vec3(0, 1, 0)) * light.direction;
        backend.BeginPass(pass);
        for (const MeshRenderer* part : source.Parts()) {
            const Mesh* mesh = part->GetMesh().get();
            if (mesh == nullptr) {
                continue;
            }
            const auto& materials = part->SharedMaterials();
            // A mesh without materials still gets one slot, drawn with the missing material, and
            // materials beyond the submeshes are ignored: three materials on two submeshes make
            // two slots.
            int slots = std::min(std::max<int>(1, static_cast<int>(materials.size())), mesh->SubmeshCount());
            for (int slot = 0; slot < slots; ++slot) {
                const Material* m =
                    slot < static_cast<int>(materials.size()) ? materials[slot].get() : nullptr;
                if (m == nullptr) {
                    m = Material::Missing().get();
                }
                // See-through slots are left out of the pictures and of the draw count.
                if (!m->IsTransparent()) {
                    const glm::mat4 world = part->WorldMatrix();
                    backend.DrawMeshInstances(*mesh, slot, *m, &world, 1);
                    ++draws;
                }
            }
        }
        backend.EndPass();
    }
    return draws;
}

glm::vec4 ImpostorAtlas::Cell(float yaw, int phase) const {
    float turns = yaw / TwoPi * Angles;
    // The remainder keeps the sign of the yaw, hence the correction below: -90 degrees gives -2,
    // which becomes column 6 of 8. A yaw that isn't finite falls back to column 0.
    int angle = std::isfinite(turns) ? static_cast<int>(std::lround(turns) % Angles) : 0;
    if (angle < 0) {
        angle += Angles;
    }
    int row = std::clamp(phase, 0, _phases - 1);
    float rows = static_cast<float>(_phases);
    return {static_cast<float>(angle) / Angles, static_cast<float>(row) / rows, 1.0f / Angles, 1.0f / rows};
}

int ImpostorAtlas::PhaseAt(float normalizedTime, int phases) {
    if (phases <= 1 || !std::isfinite(normalizedTime)) {
        return 0;
    }
    float within = normalizedTime - std::floor(normalizedTime);
    // Rounding can reach `phases` itself, and the remainder wraps it to the start: time 2.95 in
    // six poses gives 5.7, rounds to 6 and yields pose 0.
    return static_cast<int>(std::lround(within * static_cast<float>(phases))) % phases;
}

float ImpostorAtlas::YawToEye(const Transform& root, glm::vec3 centre, glm::vec3 eye) {
    glm::vec3 local = glm::inverse(root.Rotation()) * (eye - centre);
    return std::atan2(local.x, local.z);
}

float ImpostorAtlas::ElevationToEye(glm::vec3 centre, glm::vec3 eye) {
    glm::vec3 d = eye - centre;
    // The horizontal distance is never negative, so the angle stays within a quarter turn of the
    // horizon, and an eye straight overhead gives 90 degrees without a division by zero.
    float across = std::sqrt(d.x * d.x + d.z * d.z);
    return std::atan2(d.y, across);
}

} // namespace Platform
