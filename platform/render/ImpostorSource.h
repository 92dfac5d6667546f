#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/CharacterDetail.h"
#include "platform/render/ReducedPart.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Animator;
class MeshRenderer;

// Marks the root of a character for the renderer: the enabled MeshRenderers below it
// are its parts, drawn together. When more characters are on screen than the
// triangle budget allows, the farthest ones past `minDistance` are drawn as one
// camera-facing picture each, taken from a few angles of the first character with the
// same `key` (characters that look alike share a key; an empty key is the object's
// name). A MeshRenderer belongs to its nearest marked ancestor.
//
// With a `cycleState` (a looping state of the Animator on or below the root, such as
// its run), the pictures are taken in a few poses of that state, and each far character
// shows the pose nearest its own animator's time in it, so a far crowd runs.
//
// With `reduced` parts (each bone's rigid parts joined into one coarser mesh, as the
// character baker writes them), a character smaller on screen than `reducedPixels`, or
// one the budget has no room for that is too near for a picture, is drawn from those
// instead of its parts. They stand for the parts as authored: a character whose parts
// change while it plays lists none. A faulty entry leaves the whole character at full
// detail, since a missing bone would leave a hole.
class ImpostorSource : public Behaviour {
public:
    static constexpr std::string_view ContentName = "ImpostorSource";
    void Reflect(Fields& f) override;

    const std::string& Key() const;
    void SetKey(std::string key) { _key = std::move(key); }
    // Closer to the camera than this, the character is always drawn as meshes.
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float metres);

    const std::string& CycleState() const { return _cycleState; }
    void SetCycleState(std::string state);
    // The animator to pose for the cycle's pictures: null without a cycle state, or when
    // no animator below the root plays a set with that state.
    Animator* CycleAnimator() const;
    // The pose, of a cycle taken in `phases` poses, this character is in now; 0 when its
    // animator plays another state.
    int Phase(int phases) const;

    // The reduced parts as authored, and whether they are drawn (every entry is sound).
    const std::vector<ReducedPart>& Reduced() const { return _reduced; }
    void SetReduced(std::vector<ReducedPart> parts);
    bool HasReduced() const { return _reducedSound; }
    // Projected diameter in pixels below which the reduced parts are drawn.
    float ReducedPixels() const { return _reducedPixels; }
    void SetReducedPixels(float pixels);
    // The renderer remembers the detail a character was last drawn at, so one that
    // hovers at a threshold size does not flicker between two.
    CharacterTier LastTier() const { return _lastTier; }
    void SetLastTier(CharacterTier tier) const { _lastTier = tier; }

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
    std::string _cycleState;
    std::vector<ReducedPart> _reduced;
    float _reducedPixels = 96;
    bool _reducedSound = false;
    mutable CharacterTier _lastTier = CharacterTier::Full;
    void CheckReduced();
    // Found on first use after the source is enabled.
    mutable Ref<Animator> _animator;
    mutable bool _animatorSought = false;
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
