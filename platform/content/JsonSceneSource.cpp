/*
 * Loads a scene in two stages. Preparing finds and parses the file and checks its outer shape,
 * throwing if that fails, so a malformed file is refused before any object exists. Instantiating
 * builds the objects under a staging parent, resolves their references and then moves the
 * top-level ones out. Problems inside single objects are only reported, and the rest of the scene
 * still loads.
 */
#include "platform/content/JsonSceneSource.h"

#include "platform/content/AssetLibrary.h"
#include "platform/content/LoadContext.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextFile.h"

#include <stdexcept>

namespace Platform {

namespace {
class PreparedJsonScene : public PreparedScene {
public:
    PreparedJsonScene(std::string file, nlohmann::json doc) : _file(std::move(file)), _doc(std::move(doc)) {}

    void Instantiate(Scene& target) override {
        ContentReport report(_file);
        LoadContext context(report);
        // Everything is built under a held staging object, so no hook runs before the
        // whole scene exists and its references are resolved.
        SceneObject* staging = SceneObject::CreateWithTransform("[loading]", nullptr,
                                                                std::make_unique<Transform>(), &target, true);
        ObjectBuilder builder(context);
        std::vector<SceneObject*> roots;
        // A file without "objects" is a valid empty scene. PrepareText has already refused
        // anything but an array here.
        if (_doc.contains("objects")) {
            const auto& list = _doc["objects"];
            context.Push("objects");
            for (size_t i = 0; i < list.size(); ++i) {
                context.Push(std::to_string(i));
                // A refused entry is left out of the roots but still uses up its index, so error
                // paths match the file: the third entry is /objects/2 whatever happened before it.
                if (SceneObject* o = builder.Build(list[i], staging->GetTransform())) {
                    roots.push_back(o);
                }
                context.Pop();
            }
            context.Pop();
        }
        context.SetRoots(roots, true);
        context.ResolveReferences();
        // Waking one object can run code that destroys another root. Each is therefore held
        // through a Ref and tested just before its turn, where a raw pointer could dangle.
        std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
        for (auto& r : refs) {
            if (r) {
                r->GetTransform()->SetParent(nullptr, false); // wakes the object and its children up
            }
        }
        SceneObject::DestroyImmediate(staging);
    }

private:
    std::string _file;
    nlohmann::json _doc;
};
} // namespace

std::unique_ptr<PreparedScene> JsonSceneSource::PrepareText(const std::string& name,
                                                            const std::string& text) {
    std::string file = FileOf(name);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) { // also a number too large for any field
        throw std::runtime_error(file + ": malformed JSON: " + e.what());
    }
    if (!doc.is_object()) {
        throw std::runtime_error(file + ": a scene file must hold a JSON object");
    }
    if (doc.contains("objects") && !doc["objects"].is_array()) {
        throw std::runtime_error(file + ": /objects: expected an array of objects");
    }
    return std::make_unique<PreparedJsonScene>(file, std::move(doc));
}

std::unique_ptr<PreparedScene> JsonSceneSource::Prepare(const std::string& name) {
    std::string file = FileOf(name);
    std::filesystem::path path = AssetLibrary::Resolve(file);
    if (path.empty()) {
        throw std::runtime_error("Scene '" + name + "' couldn't be loaded: " + file + " was not found.");
    }
    // A file that cannot be read becomes empty text, which the parser rejects, so it surfaces as a
    // malformed JSON error.
    return PrepareText(name, TextFile::Read(path).value_or(""));
}

} // namespace Platform
