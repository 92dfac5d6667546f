/*
 * Keeps a node's local position, rotation and scale, and derives world values from them by walking
 * up the parents. Setters given world values convert them into the parent's space and store only
 * local ones, then stamp this transform with a fresh version from a shared counter. Reads that use
 * the world matrix refresh first, so a descendant learns of a moved ancestor when it is asked, not
 * when the ancestor is written. World rotation and lossy scale are composed on each call instead.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

Transform::Transform() {
    _isTransform = true;
    // The pose fields are found by offset when a horde's bones are fetched ahead of a write.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(Transform, _localRotation) == PoseBegin);
    // Rotation 16, position 12, scale 12 and two versions of 8 bytes make 56, so the pose runs
    // from byte 56 to 112. Adding or reordering fields here shifts what the prefetch helpers
    // fetch.
    static_assert(offsetof(Transform, _checkedAt) + sizeof(_checkedAt) == PoseEnd);
    static_assert(sizeof(Transform) <= 160, "a horde's transforms fill the allocator's 160-byte class");
#pragma GCC diagnostic pop
}

// Descendants are not touched; their next refresh finds a parent version greater than their own.
void Transform::MarkDirty() {
    Stamp(NextVersion());
}

// Recurses to the root first, so the parent's matrix is current before it is used. For example, a
// child at version 5 whose parent was stamped 8 takes 8 and recomputes. If neither it nor an
// ancestor changed, only the refresh mark moves.
void Transform::RefreshFromParent() const {
    // The version comparison below cannot reveal a write to this transform itself, since that
    // leaves its version above the parent's; the mark does.
    bool stale = _checkedAt == WrittenSinceRefresh;
    if (_parent != nullptr) {
        _parent->Refresh();
        // Anything that moved the parent took a version later than all this one has seen.
        if (_parent->_version > _version) {
            _version = _parent->_version;
            stale = true;
        }
    }
    if (stale) {
        RecomputeWorld();
    }
    _checkedAt = _latestVersion;
}

// Both arrays must hold `count` entries, and a null transform still uses up its pose. Scale is
// left alone.
size_t Transform::SetLocalPoses(Transform* const* transforms, const LocalPose* poses, size_t count) {
    uint64_t version = 0; // one for the whole write, taken when the first value changes
    size_t changed = 0;
    for (size_t i = 0; i < count; ++i) {
        Transform* t = transforms[i];
        if (t == nullptr) {
            continue;
        }
        bool moved = false;
        // Compared before normalizing, so pass unit rotations: (2, 0, 0, 0) is stored as (1, 0, 0,
        // 0) and would count as changed on every call.
        if (t->_localRotation != poses[i].rotation) {
            t->_localRotation = glm::normalize(poses[i].rotation);
            moved = true;
        }
        if (t->_localPosition != poses[i].position) {
            t->_localPosition = poses[i].position;
            moved = true;
        }
        if (moved) {
            // Zero can mean "none taken yet" because the counter starts at 1 and is incremented
            // before use.
            if (version == 0) {
                version = NextVersion();
            }
            t->Stamp(version);
            ++changed;
        }
    }
    return changed;
}

// Counts the departure on this transform and all its ancestors, as each loses the child from its
// subtree. The child's own parent pointer is left to the caller.
void Transform::RemoveChild(Transform* child) {
    _children.Remove(child);
    for (Transform* t = this; t != nullptr; t = t->_parent) {
        ++t->_departures;
    }
}

void Transform::RecomputeWorld() const {
    // Applied right to left: scale, then rotation, then translation.
    glm::mat4 local = glm::translate(glm::mat4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1), _localScale);
    // The parent was refreshed just before.
    _localToWorld = glm::mat4x3(_parent != nullptr ? glm::mat4(_parent->_localToWorld) * local : local);
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

// Takes a new version even when the value is unchanged, unlike SetLocalPoses.
void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return Rotation::EulerAngles(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(Rotation::Euler(d));
}

glm::vec3 Transform::Position() const {
    Refresh();
    return _localToWorld[3];
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

// Needs no refresh, because it reads the local rotations directly up to the root; scale plays no
// part.
glm::quat Transform::Rotation() const {
    return _parent != nullptr ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // One version for both: a crowd writes every agent's pose each frame.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * q : q);
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    MarkDirty();
}

glm::vec3 Transform::EulerAngles() const {
    return Rotation::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(Rotation::Euler(d));
}

// A per-axis product that ignores rotation between levels, so it is exact only while the scaled
// axes stay aligned.
glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}
void Transform::SetForward(const glm::vec3& f) {
    SetRotation(Rotation::LookRotation(f));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 d = worldPoint - Position();
    // Squared length: within a millionth of a unit there is no usable direction, and the rotation
    // is kept.
    if (glm::dot(d, d) > 1e-12f) {
        SetRotation(Rotation::LookRotation(d, worldUp));
    }
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) {
    LookAt(target.Position(), worldUp);
}

// A Self delta is turned by the world rotation but not scaled, so its length is in world units.
void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& euler, Space space) {
    glm::quat q = Rotation::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) {
        SetLocalRotation(_localRotation * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    glm::quat q = Rotation::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(_localRotation * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = Rotation::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1));
}

// Needs an invertible matrix, so no zero scale here or on an ancestor.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(p, 1));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // With w = 0 the translation drops out, while rotation and scale still apply.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(v, 0));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GetSceneObject()->SetParentInternal(parent, worldPositionStays);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(_children.size())) {
        return nullptr;
    }
    return _children[index];
}

// Descends one name per pass: "Body/Center" looks for Body among the children, then Center under
// it. An empty path gives this transform. The first sibling of a matching name is taken, with no
// return to a later namesake if the rest fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : current->_children) {
            if (c->Name() == name) {
                next = c;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

int Transform::SiblingIndex() const {
    if (_parent == nullptr) {
        return GetSceneObject()->RootIndex();
    }
    return static_cast<int>(_parent->_children.IndexOf(this));
}

void Transform::SetSiblingIndex(int index) {
    if (_parent == nullptr) {
        GetSceneObject()->SetRootIndex(index);
        return;
    }
    TransformChildren& s = _parent->_children;
    // Removed directly, not through RemoveChild, since a reorder is no departure. The index counts
    // the siblings left: with three children, asking for 5 clamps to 2, the end.
    s.Remove(this);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.Insert(static_cast<size_t>(index), this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent != nullptr) {
        t = t->_parent;
    }
    return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

} // namespace Platform
