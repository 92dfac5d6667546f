#pragma once

#include "platform/core/Behaviour.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class MeshRenderer;

// Marks the root of a character for the renderer: the enabled MeshRenderers below it
// are its parts, drawn together. When more characters are on screen than the
// triangle budget allows, the farthest ones past `minDistance` are drawn as one
// camera-facing picture each, taken from a few angles of the first character with the
// same `key` (characters that look alike share a key; an empty key is the object's
// name). A MeshRenderer belongs to its nearest marked ancestor.
class ImpostorSource : public Behaviour {
public:
    static constexpr std::string_view ContentName = "ImpostorSource";
    void Reflect(Fields& f) override;

    const std::string& Key() const;
    void SetKey(std::string key) { _key = std::move(key); }
    // Closer to the camera than this, the character is always drawn as meshes.
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float metres);

    const std::vector<MeshRenderer*>& Parts() const { return _parts; }
    // Bumped whenever a part joins or leaves, so cached pictures can tell they are stale.
    uint64_t PartsVersion() const { return _partsVersion; }

    // A sphere around the parts, measured when the parts last changed and carried along
    // with the root since, with room for limbs that swing.
    glm::vec3 WorldCentre() const;
    float WorldRadius() const;
    // Half the width seen from any side, and half the height, around the same centre:
    // a tall character's picture need not be as wide as its sphere.
    float WorldHalfWidth() const;
    float WorldHalfHeight() const;

    // Called by parts as they are enabled and disabled.
    void Join(MeshRenderer* part);
    void Leave(MeshRenderer* part);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _key;
    float _minDistance = 15;
    std::vector<MeshRenderer*> _parts;
    uint64_t _partsVersion = 0;

    void MeasureBounds() const;
    mutable uint64_t _measuredVersion = UINT64_MAX;
    mutable glm::vec3 _localCentre{0};
    mutable float _localRadius = 0;
    mutable float _localHalfWidth = 0;
    mutable float _localHalfHeight = 0;
};

} // namespace Platform
