#pragma once

#include "platform/core/Component.h"
#include "platform/core/TransformChildren.h"

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string_view>

namespace Platform {

// Position, rotation and scale of a scene object relative to its parent, and the
// ordered list of its children. World values are derived and cached, and brought up to
// date when read: a write stamps only the transform written, and a read compares each
// transform's stamp with its ancestors', so moving a character's root or posing its rig
// costs the same however many transforms hang below.
class Transform : public Component {
public:
    static constexpr std::string_view ContentName = "Transform";
    Transform();

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void SetForward(const glm::vec3& forward);

    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    enum class Space { Self, World };
    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;
    glm::mat4 LocalToWorldMatrix() const {
        Refresh();
        return glm::mat4(_localToWorld);
    }
    glm::mat4 WorldToLocalMatrix() const;

    Transform* Parent() const { return _parent; }
    // Moves this object under `parent` (or to the top of its scene with null). With
    // worldPositionStays the world pose is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // Valid until the children change, like an iterator.
    std::span<Transform* const> Children() const { return _children.View(); }
    // Finds a descendant by a slash-separated path of names ("Body/Center").
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* Root();
    bool IsChildOf(const Transform& other) const;

    // Bumped on every change of this transform or any ancestor; lets systems skip
    // objects that did not move.
    uint64_t Version() const {
        Refresh();
        return _version;
    }
    // The version the latest change of any transform took: a system that saw this value
    // knows that no transform has moved since.
    static uint64_t LatestVersion() { return _latestVersion; }

    struct LocalPose {
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 position{0};
    };
    // Writes the local poses of many transforms of a hierarchy together, as a rig is
    // posed each frame: only values that differ are written, and each changed subtree is
    // stamped with one version however many of its transforms change. World values read
    // afterwards are current. Null entries are skipped. Returns how many changed.
    static size_t SetLocalPoses(Transform* const* transforms, const LocalPose* poses, size_t count);

    // Moves whenever a transform leaves the subtree below this one (destroyed or moved
    // under another parent). A holder of raw pointers into the subtree can trust them
    // while it stands still, instead of looking each one up.
    uint64_t Departures() const { return _departures; }

    // Asks the memory for what a pose write of the transform at `at` touches, ahead of
    // the write (a horde's bones are rarely cached). A hint only: the address is not read.
    static void PrefetchPose(const Transform* at) {
        const char* bytes = reinterpret_cast<const char*>(at);
        __builtin_prefetch(bytes + PoseBegin);
        __builtin_prefetch(bytes + PoseEnd - 1);
    }
    // The same for what a read compares first: the version and the refresh mark.
    static void PrefetchVersion(const Transform* at) {
        __builtin_prefetch(reinterpret_cast<const char*>(at) + PoseEnd - 1);
    }

protected:
    void MarkDirty();

private:
    friend class SceneObject;
    friend class SceneHost;
    static uint64_t NextVersion() { return ++_latestVersion; }
    // Brings the version and world values up to date with the ancestors'. Nothing to do
    // while no transform has been written since the last look, so a frame's reads cost
    // one comparison each after the first.
    void Refresh() const {
        if (_checkedAt != _latestVersion) {
            RefreshFromParent();
        }
    }
    void RefreshFromParent() const;
    void RecomputeWorld() const;
    void RemoveChild(Transform* child);

    static inline uint64_t _latestVersion = 1;
    // In place of the latest version a refresh saw: this transform's own values or parent
    // changed since its world values were computed.
    static constexpr uint64_t WrittenSinceRefresh = 0;
    void Stamp(uint64_t version) {
        _version = version;
        _checkedAt = WrittenSinceRefresh;
    }

    // Laid out for the allocator's 160-byte size, in the tail of the component's fields. A
    // pose write touches the 56 bytes from the rotation to the refresh mark, on at most two
    // cache lines.
    uint32_t _departures = 0; // compared for change only: only 2^32 unseen departures could fool a holder
    Transform* _parent = nullptr;
    TransformChildren _children;

    static constexpr size_t PoseBegin = 56;
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localPosition{0};
    glm::vec3 _localScale{1};
    // The latest version written on the path from the root to this transform, as of the
    // last write or refresh: versions only grow, so that is the greatest on the path.
    mutable uint64_t _version = 1;
    // The latest version of all at the last refresh, or WrittenSinceRefresh.
    mutable uint64_t _checkedAt = WrittenSinceRefresh;
    static constexpr size_t PoseEnd = PoseBegin + 56;

    // The world rotation is not kept: it is composed on read from the few rotations above,
    // which rigs read seldom, and a horde holds hundreds of thousands of transforms. Nor is
    // the world matrix's last row, which a product of positions, rotations and scales
    // always leaves (0, 0, 0, 1).
    mutable glm::mat4x3 _localToWorld{1};
};

} // namespace Platform
