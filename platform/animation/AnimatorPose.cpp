#include "platform/animation/AnimatorPose.h"

#include "platform/animation/AnimationSet.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

namespace Platform {

namespace {
// Blending poses takes the normalised straight blend, the short way round: for the
// small differences between poses it is as good as the exact arc, and far cheaper.
glm::quat Blend(const glm::quat& a, const glm::quat& b, float w) {
    glm::quat to = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(a * (1 - w) + to * w);
}

Transform* FindDescendant(Transform& root, const std::string& name) {
    for (Transform* child : root.Children()) {
        if (child->GetSceneObject()->Name() == name) {
            return child;
        }
        if (Transform* found = FindDescendant(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The poses being sampled are scratch for one write: shared, they stay in the cache from
// one animator to the next instead of each animator dragging in its own.
struct Scratch {
    std::vector<Transform::LocalPose> work;
    std::vector<Transform::LocalPose> second;
};
Scratch& SharedScratch() {
    static thread_local Scratch scratch;
    return scratch;
}

using Poses = std::vector<Transform::LocalPose>;

// The one table holding these rest poses; kept only while an animator uses it.
std::shared_ptr<const Poses> SharedRest(Poses rest) {
    static std::mutex lock;
    static std::map<std::string, std::weak_ptr<const Poses>> tables;
    std::string key(reinterpret_cast<const char*>(rest.data()), rest.size() * sizeof(Transform::LocalPose));
    static size_t keptAfterSweep = 0;
    std::lock_guard<std::mutex> guard(lock);
    // Swept of unused tables now and then, so binding a horde of different rigs stays linear.
    if (tables.size() > 2 * keptAfterSweep + 16) {
        std::erase_if(tables, [](const auto& entry) { return entry.second.expired(); });
        keptAfterSweep = tables.size();
    }
    std::weak_ptr<const Poses>& slot = tables[key];
    std::shared_ptr<const Poses> shared = slot.lock();
    if (!shared) {
        shared = std::make_shared<const Poses>(std::move(rest));
        slot = shared;
    }
    return shared;
}
} // namespace

std::vector<std::string> AnimatorPose::Bind(Transform& root, const AnimationSet& set) {
    std::vector<Ref<Transform>> bones;
    std::vector<Local> rest;
    std::vector<std::string> missing;
    for (const std::string& name : set.Bones()) {
        Transform* bone = FindDescendant(root, name);
        Local r;
        if (bone == nullptr) {
            missing.push_back(name);
        } else {
            r = {bone->LocalRotation(), bone->LocalPosition()};
            for (size_t i = 0; i < _bones.size(); ++i) {
                if (_bones[i].Get() == bone) {
                    r = (*_rest)[i]; // still the rest pose, not the pose the old set left
                }
            }
        }
        bones.emplace_back(bone);
        rest.push_back(r);
    }
    // Bones only the old set moved stay bound: with no track in the new set they go back
    // to their rest pose (through the fade) instead of keeping the old set's last pose.
    for (size_t i = 0; i < _bones.size(); ++i) {
        Transform* old = _bones[i].Get();
        bool kept = old == nullptr;
        for (const Ref<Transform>& b : bones) {
            kept = kept || b.RawPointer() == old;
        }
        if (!kept) {
            bones.push_back(_bones[i]);
            rest.push_back((*_rest)[i]);
        }
    }
    _bones = std::move(bones);
    _rest = SharedRest(std::move(rest));
    _snapshot.clear();
    _resolvedRoot = nullptr;
    return missing;
}

void AnimatorPose::Unbind() {
    _bones.clear();
    _rest.reset();
    _resolved.clear();
    _resolvedRoot = nullptr;
}

Transform* const* AnimatorPose::Resolved(const Transform& root) {
    if (_resolvedTrusted && _resolvedRoot == &root && _resolvedDepartures == root.Departures()) {
        return _resolved.data();
    }
    _resolvedRoot = &root;
    _resolvedDepartures = root.Departures();
    _resolvedTrusted = true;
    _resolved.resize(_bones.size());
    for (size_t i = 0; i < _bones.size(); ++i) {
        _resolved[i] = _bones[i].Get();
        if (_resolved[i] != nullptr && !_resolved[i]->IsChildOf(root)) {
            _resolvedTrusted = false;
        }
    }
    return _resolved.data();
}

void AnimatorPose::PrefetchTable() const {
    const bool resolved = _resolved.size() == _bones.size();
    const char* table = resolved ? reinterpret_cast<const char*>(_resolved.data())
                                 : reinterpret_cast<const char*>(_bones.data());
    size_t bytes = resolved ? _resolved.size() * sizeof(Transform*) : _bones.size() * sizeof(Ref<Transform>);
    for (size_t offset = 0; offset < bytes; offset += 64) {
        __builtin_prefetch(table + offset);
    }
}

void AnimatorPose::Prefetch() const {
    const bool resolved = _resolved.size() == _bones.size();
    for (size_t i = 0; i < _bones.size(); ++i) {
        // A hint only: a stale address is never read through.
        const Transform* at = resolved ? _resolved[i] : _bones[i].RawPointer();
        if (at != nullptr) {
            Transform::PrefetchPose(at);
        }
    }
}

void AnimatorPose::Snapshot(const Transform& root) {
    if (_snapshot.size() != _bones.size()) {
        _snapshot = *_rest; // where a bone is gone
    }
    // Through the table the writes use: a horde's fades start by the dozen each frame, and
    // each handle looked up is one more read far away.
    Transform* const* bones = Resolved(root);
    for (size_t i = 0; i < _bones.size(); ++i) {
        if (const Transform* bone = bones[i]) {
            _snapshot[i] = {bone->LocalRotation(), bone->LocalPosition()};
        }
    }
}

void AnimatorPose::Sample(const AnimatorController::WeightedMotion& motion, Local* out) const {
    std::copy(_rest->begin(), _rest->end(), out);
    const auto& tracks = motion.motion->clip->Tracks();
    const auto& bones = motion.motion->trackBones;
    for (size_t t = 0; t < tracks.size(); ++t) {
        Local& l = out[static_cast<size_t>(bones[t])];
        if (!tracks[t].rotation.empty()) {
            l.rotation = AnimationClip::SampleRotation(tracks[t].rotation, motion.clipTime);
        }
        if (!tracks[t].position.empty()) {
            l.position = AnimationClip::SamplePosition(tracks[t].position, motion.clipTime);
        }
    }
}

void AnimatorPose::SampleInto(const AnimatorController::WeightedMotion* motions, int count, float fadeWeight,
                              Local* work) const {
    if (count <= 0 || _bones.empty()) {
        return;
    }
    const size_t n = _bones.size();
    Sample(motions[0], work);
    if (count > 1 && motions[1].weight > 0) {
        std::vector<Local>& second = SharedScratch().second;
        second.resize(n);
        Sample(motions[1], second.data());
        float w = motions[1].weight;
        for (size_t i = 0; i < n; ++i) {
            work[i].rotation = Blend(work[i].rotation, second[i].rotation, w);
            work[i].position = glm::mix(work[i].position, second[i].position, w);
        }
    }
    if (fadeWeight < 1) {
        // Bound again since the fade began: it goes on from the rest pose.
        const std::vector<Local>& from = _snapshot.size() == n ? _snapshot : *_rest;
        for (size_t i = 0; i < n; ++i) {
            work[i].rotation = Blend(from[i].rotation, work[i].rotation, fadeWeight);
            work[i].position = glm::mix(from[i].position, work[i].position, fadeWeight);
        }
    }
}

void AnimatorPose::Write(const Transform& root, const Local* poses, float fadeWeight) {
    if (fadeWeight >= 1) {
        // Only a fade reads the snapshot, and most of a horde is not fading at any time.
        std::vector<Local>().swap(_snapshot);
    }
    // Writing only what moved leaves the versions of the still bones' subtrees alone.
    Transform::SetLocalPoses(Resolved(root), poses, _bones.size());
}

void AnimatorPose::Apply(const Transform& root, const AnimatorController::WeightedMotion* motions, int count,
                         float fadeWeight) {
    if (count <= 0 || _bones.empty()) {
        return;
    }
    std::vector<Local>& work = SharedScratch().work;
    work.resize(_bones.size());
    SampleInto(motions, count, fadeWeight, work.data());
    Write(root, work.data(), fadeWeight);
}

} // namespace Platform
