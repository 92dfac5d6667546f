#include "platform/content/ContentTypes.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Platform {

void ContentTypes::Register() {
    TypeRegistry::Register<Transform>();
    // The scene object lives below the reflection layer, so it cannot bind its own methods.
    TypeRegistry::RegisterMethod<SceneObject>("SceneObject", "SetActive", &SceneObject::SetActive);
}

} // namespace Platform
