#pragma once

#include "platform/reflect/Asset.h"

#include <string>

namespace AppCore {

// Chooses the first scene at start-up; apps supply concrete conditions.
class SceneLoadingCondition : public Platform::Asset {
public:
    virtual std::string GetSceneName() = 0;
};

} // namespace AppCore
