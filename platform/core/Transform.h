#pragma once

#include "platform/core/Component.h"

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace Platform {

// Position, rotation and scale of a scene object relative to its parent, and the
// ordered list of its children. World values are derived and cached.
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
    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;

    Transform* Parent() const { return _parent; }
    // Moves this object under `parent` (or to the top of its scene with null). With
    // worldPositionStays the world pose is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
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
    uint64_t Version() const;
    // The version the latest change of any transform took: a system that saw this value
    // knows that no transform has moved since.
    static uint64_t LatestVersion();

    struct LocalPose {
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 position{0};
    };
    // Writes the local poses of many transforms of a hierarchy together, as a rig is
    // posed each frame: only values that differ are written, and each changed subtree is
    // marked dirty once however many of its transforms change. World values read
    // afterwards are current. Null entries are skipped. Returns how many changed.
    static size_t SetLocalPoses(Transform* const* transforms, const LocalPose* poses, size_t count);

    // Moves whenever a transform leaves the subtree below this one (destroyed or moved
    // under another parent). A holder of raw pointers into the subtree can trust them
    // while it stands still, instead of looking each one up.
    uint64_t Departures() const { return _departures; }

    // How far into a transform the values a pose write touches start; they fill that one
    // cache line. For fetching a horde's bones ahead of their write.
    static constexpr size_t PoseLineOffset = 64;

protected:
    void MarkDirty();

private:
    friend class SceneObject;
    friend class SceneHost;
    void RecomputeWorld() const;
    // Marks this subtree with `version`; one already marked with it is skipped whole.
    void MarkDirtyAt(uint64_t version);
    void RemoveChild(Transform* child);

    // What a pose write and its dirty marks touch fills one cache line of its own, so
    // writing a horde's bones reads and dirties one line per bone.
    static_assert(sizeof(Component) <= PoseLineOffset, "the pose line follows the component's fields");
    alignas(PoseLineOffset) glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localPosition{0};
    mutable bool _dirty = true;
    uint64_t _version = 1;
    std::vector<Transform*> _children;

    Transform* _parent = nullptr;
    glm::vec3 _localScale{1};
    uint64_t _departures = 0;

    mutable glm::quat _worldRotation{1, 0, 0, 0};
    mutable glm::mat4 _localToWorld{1};
};

} // namespace Platform
