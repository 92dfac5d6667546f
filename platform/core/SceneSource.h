#pragma once

#include "platform/core/PreparedScene.h"

#include <memory>
#include <string>

namespace Platform {

// Builds a scene's objects. Prepare does the slow, fallible part (reading and
// checking content) and throws on a scene it cannot load; the prepared scene
// creates the objects later.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::unique_ptr<PreparedScene> Prepare(const std::string& name) = 0;
};

} // namespace Platform
