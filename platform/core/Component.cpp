#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"

namespace Platform {

Component::~Component() = default;

const std::string& Component::Name() const {
    static const std::string none;
    return _object ? _object->Name() : none;
}

void Component::Reflect(Fields&) {}

} // namespace Platform
