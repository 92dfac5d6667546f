/*
 * Checks that authored content can reach the app core by name alone. After
 * AppCoreTypes::Register(), types are found and created through TypeRegistry, and methods are
 * called with loosely typed arguments. Each test registers first, since its lookups rely on it.
 */
#include "AppCoreFixture.h"

#include "appcore/AppCoreTypes.h"
#include "appcore/SceneManager.h"
#include "appcore/VibroManager.h"
#include "appcore/VornellVibroClient.h"
#include "platform/reflect/TypeRegistry.h"

using namespace AppCore;
using namespace AppCoreTests;
using Platform::CallbackArg;
using Platform::LogLevel;
using Platform::TypeRegistry;

using AppCoreTypesTest = AppCoreFixture;

TEST_F(AppCoreTypesTest, ContentCanNameTheServicesAndStartUp) {
    AppCoreTypes::Register();
    for (const char* name : {"SceneManager", "JsonManager", "VibroManager", "Initializer"}) {
        const auto* type = TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        ASSERT_TRUE(type->create) << name;
        // Matching a new object against its own entry catches a create and a matches that were
        // registered for different types.
        EXPECT_TRUE(type->matches(*type->create())) << name;
    }
}

TEST_F(AppCoreTypesTest, AuthoredCallsReachTheServices) {
    AppCoreTypes::Register();
    auto settings = std::make_shared<AppCoreSettings>();
    settings->vibro.client = std::make_shared<VornellVibroClient>();
    // The local pointer keeps the settings alive for the whole test; SetInstance alone would not.
    AppCoreSettings::SetInstance(settings);
    auto* vibro = dynamic_cast<VibroManager*>(VibroManager::Instance());
    auto* scenes = dynamic_cast<SceneManager*>(SceneManager::Instance());

    const auto* call = TypeRegistry::FindMethod("VibroManager", "Call");
    const auto* change = TypeRegistry::FindMethod("SceneManager", "ChangeScene");
    ASSERT_NE(call, nullptr);
    ASSERT_NE(change, nullptr);
    (*call)(*vibro, {CallbackArg(4LL)});
    (*change)(*scenes, {CallbackArg(std::string("Menu")), CallbackArg(false), CallbackArg(false)});

    // The 4 passed above arrives as the Warning haptic, which is logged when there is no device.
    EXPECT_TRUE(log.Contains(LogLevel::Information, "Haptics: Warning (no haptic device)"));
    // No frame has run since the call, so with both flags false the scene changes within the call
    // itself.
    EXPECT_EQ(host.ActiveSceneName(), "Menu");
}
