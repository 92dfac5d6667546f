#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Platform {

class SceneObject;

// A readable picture of a live object tree: names, flags, poses, every component
// with its authored fields. For tests, debugging and bug reports.
class ObjectDump {
public:
    static nlohmann::json ToJson(const SceneObject& object);
    static std::string ToText(const SceneObject& object) { return ToJson(object).dump(2); }
};

} // namespace Platform
