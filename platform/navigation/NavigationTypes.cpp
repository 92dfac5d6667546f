/*
 * Registers the navigation components with the type registry in one call; a further component type
 * would join the template list.
 */
#include "platform/navigation/NavigationTypes.h"

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/reflect/TypeRegistry.h"

namespace Platform {

void NavigationTypes::Register() {
    TypeRegistry::Register<NavAgent, NavMeshSurface, NavMeshObstacle>();
}

} // namespace Platform
