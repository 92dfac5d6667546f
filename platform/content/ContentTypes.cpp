#include "platform/content/ContentTypes.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Platform {

void ContentTypes::Register() {
    TypeRegistry::RegisterComponent<Transform>("Transform");
    TypeRegistry::RegisterMethod<SceneObject>("SceneObject", "SetActive", &SceneObject::SetActive);
}

} // namespace Platform
