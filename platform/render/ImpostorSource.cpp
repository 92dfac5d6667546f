/*
 * Keeps the list of mesh renderers that make up one character and answers what a renderer needs to
 * picture it: its bounds, its cycle pose and whether its reduced parts can be used. OnEnable
 * gathers the parts, Join and Leave keep the list and each part's _group pointer in step, and
 * OnDisable lets them all go. Each of these changes moves _partsVersion, which the World getters
 * compare with _measuredVersion to decide whether to measure again. The animator is looked up
 * lazily and remembered until the source is enabled again or its cycle state changes.
 */
#include "platform/render/ImpostorSource.h"

#include "platform/animation/AnimationSet.h"
#include "platform/animation/Animator.h"
#include "platform/core/ActiveList.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/reflect/Fields.h"
#include "platform/render/ImpostorAtlas.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <set>

namespace Platform {

void ImpostorSource::Reflect(Fields& f) {
    f("key", _key);
    f("minDistance", _minDistance);
    f("cycleState", _cycleState);
    f("reduced", _reduced);
    f("reducedPixels", _reducedPixels);
}

void ImpostorSource::SetReduced(std::vector<ReducedPart> parts) {
    _reduced = std::move(parts);
    CheckReduced();
}

// A negative or non-finite size is ignored and the previous one stays.
void ImpostorSource::SetReducedPixels(float pixels) {
    if (std::isfinite(pixels) && pixels >= 0) {
        _reducedPixels = pixels;
    }
}

void ImpostorSource::CheckReduced() {
    // An empty list counts as not sound, so HasReduced is false without any report. Otherwise the
    // loop stops at the first faulty entry, and later faults show up only once that one is mended.
    _reducedSound = !_reduced.empty();
    for (size_t i = 0; i < _reduced.size() && _reducedSound; ++i) {
        std::string fault = _reduced[i].Fault();
        if (fault.empty()) {
            continue;
        }
        _reducedSound = false;
        // A horde clones one template: one report per look is enough to find the entry.
        static std::set<std::string> reported;
        // The set outlives every source, and insert succeeds once per key and index, so a hundred
        // clones with key "orc" and a bad entry 3 log a single "orc:3" error.
        if (reported.insert(Key() + ":" + std::to_string(i)).second) {
            Log::Error("ImpostorSource on '" + Name() + "': reduced part " + std::to_string(i) + " " + fault +
                       "; the character is drawn at full detail");
        }
    }
}

void ImpostorSource::SetCycleState(std::string state) {
    _cycleState = std::move(state);
    // The next lookup searches the hierarchy again instead of using the remembered animator.
    _animatorSought = false;
}

Animator* ImpostorSource::CycleAnimator() const {
    if (_cycleState.empty()) {
        return nullptr;
    }
    // The search runs once even when it finds nothing, so an animator added later goes unnoticed
    // until the flag is cleared. Whether it is enabled and has the state is checked on every call,
    // since both can change.
    if (!_animatorSought) {
        _animatorSought = true;
        Animator* found = GetComponent<Animator>();
        _animator = Ref<Animator>(found != nullptr ? found : GetComponentInChildren<Animator>());
    }
    Animator* animator = _animator.Get();
    if (animator == nullptr || !animator->IsActiveAndEnabled()) {
        return nullptr;
    }
    const auto& set = animator->GetAnimationSet();
    return set && set->FindState(_cycleState) >= 0 ? animator : nullptr;
}

int ImpostorSource::Phase(int phases) const {
    if (phases <= 1 || _cycleState.empty()) {
        return 0;
    }
    if (!_animatorSought) {
        // Called only to fill _animator; the result isn't needed, as the checks below use the
        // remembered animator directly.
        CycleAnimator();
    }
    const Animator* animator = _animator.Get();
    if (animator == nullptr || !animator->IsInState(_cycleState)) {
        return 0;
    }
    return ImpostorAtlas::PhaseAt(animator->NormalizedTime(), phases);
}

// Reflect writes the fields directly, past the checks in the setters, so bad numbers are replaced
// here and the reduced parts are judged for the first time.
void ImpostorSource::Awake() {
    if (!std::isfinite(_minDistance) || _minDistance < 0) {
        Log::Warning("ImpostorSource on '" + Name() + "': minDistance must be 0 or more metres; using 15");
        _minDistance = 15;
    }
    if (!std::isfinite(_reducedPixels) || _reducedPixels < 0) {
        Log::Warning("ImpostorSource on '" + Name() + "': reducedPixels must be 0 or more pixels; using 96");
        _reducedPixels = 96;
    }
    CheckReduced();
}

namespace {
// Swinging arms and legs reach past the pose the bounds were measured in.
constexpr float BoundsSlack = 1.15f;
} // namespace

// Measures in two passes: a box around all part spheres gives the centre, then the farthest reach
// from it gives the sizes. Two parts of radius 0.5 centred at heights 0.5 and 1.5 give a centre at
// height 1, a radius and half height of 1 and a half width of 0.5, before the slack.
void ImpostorSource::MeasureBounds() const {
    // Stamped before the early return, so an empty character isn't measured again on each call.
    _measuredVersion = _partsVersion;
    const glm::mat4& root = GetTransform()->LocalToWorldMatrix();
    if (_parts.empty()) {
        _localCentre = glm::vec3(0);
        _localRadius = _localHalfWidth = _localHalfHeight = 0;
        return;
    }
    // Starting from opposite infinities lets the first part set both corners. With no parts they
    // would stay infinite, which is why the empty case returns earlier.
    glm::vec3 low(INFINITY), high(-INFINITY);
    for (const MeshRenderer* r : _parts) {
        glm::vec3 c = r->WorldBoundsCenter();
        float radius = r->WorldBoundsRadius();
        low = glm::min(low, c - glm::vec3(radius));
        high = glm::max(high, c + glm::vec3(radius));
    }
    glm::vec3 centre = (low + high) * 0.5f;
    float radius = 0, halfWidth = 0, halfHeight = 0;
    for (const MeshRenderer* r : _parts) {
        glm::vec3 d = r->WorldBoundsCenter() - centre;
        float partRadius = r->WorldBoundsRadius();
        radius = std::max(radius, glm::length(d) + partRadius);
        halfWidth = std::max(halfWidth, std::sqrt(d.x * d.x + d.z * d.z) + partRadius);
        halfHeight = std::max(halfHeight, std::fabs(d.y) + partRadius);
    }
    // Sizes are stored divided by the root's scale and the getters multiply by its current one, so
    // they follow later scaling: radius 2 at scale 2 is stored as 1.15 with the slack and reads
    // 3.45 at scale 3. The floor avoids dividing by zero.
    float scale = std::max(Mesh::LargestScale(root), 1e-6f);
    _localCentre = glm::vec3(glm::inverse(root) * glm::vec4(centre, 1));
    _localRadius = radius * BoundsSlack / scale;
    _localHalfWidth = halfWidth * BoundsSlack / scale;
    _localHalfHeight = halfHeight * BoundsSlack / scale;
}

glm::vec3 ImpostorSource::WorldCentre() const {
    // _measuredVersion starts at the largest 64-bit value while the parts version starts at 0, so
    // the first call to any of the getters measures.
    if (_measuredVersion != _partsVersion) {
        MeasureBounds();
    }
    return glm::vec3(GetTransform()->LocalToWorldMatrix() * glm::vec4(_localCentre, 1));
}

float ImpostorSource::WorldRadius() const {
    if (_measuredVersion != _partsVersion) {
        MeasureBounds();
    }
    return _localRadius * Mesh::LargestScale(GetTransform()->LocalToWorldMatrix());
}

float ImpostorSource::WorldHalfWidth() const {
    if (_measuredVersion != _partsVersion) {
        MeasureBounds();
    }
    return _localHalfWidth * Mesh::LargestScale(GetTransform()->LocalToWorldMatrix());
}

float ImpostorSource::WorldHalfHeight() const {
    if (_measuredVersion != _partsVersion) {
        MeasureBounds();
    }
    return _localHalfHeight * Mesh::LargestScale(GetTransform()->LocalToWorldMatrix());
}

const std::string& ImpostorSource::Key() const {
    return _key.empty() ? Name() : _key;
}

void ImpostorSource::SetMinDistance(float metres) {
    if (std::isfinite(metres) && metres >= 0) {
        _minDistance = metres;
    }
}

// A part belongs to at most one source: joining again does nothing, so it is never listed twice,
// and a part held by another source leaves that one first, which moves both versions.
void ImpostorSource::Join(MeshRenderer* part) {
    if (part->_group == this) {
        return;
    }
    if (part->_group != nullptr) {
        part->_group->Leave(part);
    }
    part->_group = this;
    _parts.push_back(part);
    ++_partsVersion;
}

void ImpostorSource::Leave(MeshRenderer* part) {
    // A part that has already moved to another source is left alone, so a late call can't clear
    // its new link.
    if (part->_group != this) {
        return;
    }
    part->_group = nullptr;
    _parts.erase(std::remove(_parts.begin(), _parts.end(), part), _parts.end());
    ++_partsVersion;
}

void ImpostorSource::OnEnable() {
    ActiveList<ImpostorSource>::Add(this);
    _animatorSought = false;
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>()) {
        // Renderers under a nested source have that one as their nearest and are skipped. Join
        // ignores the parts that are already listed.
        if (r->IsActiveAndEnabled() && r->GetComponentInParent<ImpostorSource>() == this) {
            Join(r);
        }
    }
}

void ImpostorSource::OnDisable() {
    ActiveList<ImpostorSource>::Remove(this);
    // The links are cleared directly because Leave would erase from the list being walked. The
    // version then moves once for the whole group.
    for (MeshRenderer* r : _parts) {
        r->_group = nullptr;
    }
    _parts.clear();
    ++_partsVersion;
}

} // namespace Platform
