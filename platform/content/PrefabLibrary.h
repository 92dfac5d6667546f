#pragma once

#include <string>

namespace Platform {

class SceneObject;

// Prefabs are object trees kept as templates (never active, running no hooks) and
// cloned into scenes. Each file loads once; a file that does not parse or has no
// usable root gives null after its errors are logged.
class PrefabLibrary {
public:
    static SceneObject* Load(const std::string& relativePath);
    // Builds a template from JSON text, as if it were the file `name` (tests, tools).
    static SceneObject* LoadFromText(const std::string& name, const std::string& text);
    static void Clear();
};

} // namespace Platform
