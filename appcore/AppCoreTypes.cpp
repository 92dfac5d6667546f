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
    TypeRegistry::RegisterComponent<SceneManager>("SceneManager");
    TypeRegistry::RegisterComponent<JsonManager>("JsonManager");
    TypeRegistry::RegisterComponent<VibroManager>("VibroManager");
    TypeRegistry::RegisterComponent<Initializer>("Initializer");
    TypeRegistry::RegisterAbstract<ISceneManager>("ISceneManager");
    TypeRegistry::RegisterAbstract<IJsonManager>("IJsonManager");
    TypeRegistry::RegisterAbstract<IVibroManager>("IVibroManager");

    TypeRegistry::RegisterMethod<SceneManager>("SceneManager", "ChangeScene", &SceneManager::ChangeScene);
    TypeRegistry::RegisterMethod<VibroManager>("VibroManager", "Call", &VibroManager::Call);
    TypeRegistry::RegisterMethod<VibroManager>("VibroManager", "SetEnabled", &VibroManager::SetEnabled);

    Platform::AssetLibrary::RegisterLoader<AppCoreSettings>(&AppCoreSettings::LoadFile);
}

} // namespace AppCore
