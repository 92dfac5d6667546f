#pragma once

#include "platform/physics/Collider.h"
#include <string_view>

namespace Platform {

// An oriented box of `size` (full edge lengths) around `center`, in the object's axes.
class BoxCollider : public Collider {
public:
    static constexpr std::string_view ContentName = "BoxCollider";
    glm::vec3 Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    void Reflect(Fields& f) override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    glm::vec3 _size{1};
};

} // namespace Platform
