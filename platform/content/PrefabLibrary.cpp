#include "platform/content/PrefabLibrary.h"

#include "platform/content/AssetLibrary.h"
#include "platform/content/LoadContext.h"
#include "platform/content/ObjectBuilder.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextFile.h"

#include <map>
#include <set>

namespace Platform {

namespace {
struct State {
    std::map<std::string, Ref<SceneObject>> cache;
    std::set<std::string> loading;
};
State& S() {
    static State s;
    return s;
}

SceneObject* Build(const std::string& name, const std::string& text) {
    ContentReport report(name);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) { // also a number too large for any field
        report.Error("", std::string("malformed JSON: ") + e.what());
        return nullptr;
    }
    LoadContext context(report);
    ObjectBuilder builder(context, &SceneHost::Get().TemplateScene());
    SceneObject* root = builder.Build(doc, nullptr);
    if (root == nullptr) {
        return nullptr;
    }
    // Cached before references resolve, so a prefab may name itself.
    S().cache[name] = Ref<SceneObject>(root);
    context.SetRoots({root}, false);
    context.ResolveReferences();
    return root;
}
// Marks the file as being built for as long as it is, so an instance of it inside
// itself is refused; unmarked however the build ends, or the file could never load again.
SceneObject* BuildMarked(const std::string& name, const std::string& text) {
    struct Mark {
        explicit Mark(const std::string& n) : name(n) { S().loading.insert(name); }
        ~Mark() { S().loading.erase(name); }
        const std::string& name;
    } mark(name);
    return Build(name, text);
}
} // namespace

SceneObject* PrefabLibrary::Load(const std::string& relativePath) {
    auto& s = S();
    if (auto it = s.cache.find(relativePath); it != s.cache.end() && it->second) {
        return it->second.Get();
    }
    if (s.loading.count(relativePath) != 0) {
        ContentReport(relativePath).Error("", "the prefab contains an instance of itself");
        return nullptr;
    }
    std::filesystem::path file = AssetLibrary::Resolve(relativePath);
    if (file.empty()) {
        ContentReport(relativePath).Error("", "file not found in the content folders");
        return nullptr;
    }
    std::string text = TextFile::Read(file).value_or("");
    return BuildMarked(relativePath, text);
}

SceneObject* PrefabLibrary::LoadFromText(const std::string& name, const std::string& text) {
    return BuildMarked(name, text);
}

void PrefabLibrary::Clear() {
    for (auto& [path, ref] : S().cache) {
        if (ref) {
            SceneObject::DestroyImmediate(ref.Get());
        }
    }
    S().cache.clear();
}

} // namespace Platform
