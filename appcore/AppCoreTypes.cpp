/*
 * Registers the concrete services, their abstract interfaces and the settings loader. The
 * interfaces go through a separate call because they have pure virtual methods and cannot be
 * created themselves.
 */
#include "appcore/AppCoreTypes.h"

#include "appcore/AppCoreSettings.h"
#include "appcore/Initializer.h"
#include "appcore/JsonManager.h"
#include "appcore/SceneManager.h"
#include "appcore/VibroManager.h"
#include "platform/content/AssetLibrary.h"
#include "platform/reflect/TypeRegistry.h"

namespace AppCore {

using Platform::TypeRegistry;

void AppCoreTypes::Register() {
    TypeRegistry::Register<SceneManager, JsonManager, VibroManager, Initializer>();
    TypeRegistry::RegisterAbstract<ISceneManager, IJsonManager, IVibroManager>();

    Platform::AssetLibrary::RegisterLoader<AppCoreSettings>(&AppCoreSettings::LoadFile);
}

} // namespace AppCore
