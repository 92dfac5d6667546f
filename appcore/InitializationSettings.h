/*
 * Names the app's own start-up step; with a null appInitializer the boot routine goes straight on
 * to the first scene.
 */
#pragma once

#include "appcore/ServiceInitializer.h"
#include "platform/reflect/Fields.h"

#include <memory>

namespace AppCore {

struct InitializationSettings {
    std::shared_ptr<ServiceInitializer> appInitializer;

    void Reflect(Platform::Fields& f) { f("appInitializer", appInitializer); }
};

} // namespace AppCore
