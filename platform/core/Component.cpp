#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"

namespace Platform {

Component::~Component() = default;

Transform* Component::GetTransform() const { return _object ? _object->GetTransform() : nullptr; }

const std::string& Component::Name() const {
    static const std::string none;
    return _object ? _object->Name() : none;
}

void Component::Reflect(Fields&) {}

} // namespace Platform
