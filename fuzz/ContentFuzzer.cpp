// Scene and prefab text, read the way the game reads its content files: the scene
// checked and made into objects whose creation hooks run, the same text built as a
// prefab template, and each of the scene's objects built as a template of its own.
#include "fuzz/FuzzEnvironment.h"

#include "platform/content/JsonSceneSource.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/SceneHost.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Prepare();
    static Platform::SceneHost host;
    std::string text(reinterpret_cast<const char*>(data), size);

    try {
        auto prepared = Platform::JsonSceneSource::PrepareText("Fuzz", text);
        prepared->Instantiate(host.ActiveScene());
    } catch (const std::runtime_error&) {
        // A refused scene is the loader doing its job.
    }

    Platform::PrefabLibrary::LoadFromText("prefabs/fuzz.prefab.json", text);
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array()) {
        size_t index = 0;
        for (const auto& object : doc["objects"]) {
            Platform::PrefabLibrary::LoadFromText("prefabs/fuzz" + std::to_string(index++) + ".prefab.json",
                                                  object.dump());
        }
    }
    Platform::PrefabLibrary::Clear();
    host.Clear();
    return 0;
}
