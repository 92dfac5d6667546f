#pragma once

#include "platform/content/ContentReport.h"
#include "platform/reflect/ReadContext.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform {

class SceneObject;

// Reading state of one content file: the JSON path being read (for error messages)
// and the references that can only be resolved once every object of the file exists.
class LoadContext : public ReadContext {
public:
    explicit LoadContext(ContentReport& report) : _report(report) {}

    void DeferReference(const std::string& path, std::function<bool(SceneObject*)> apply) override;
    std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& path) override;
    // Both report at the path being read, so a problem is one call wherever it is found.
    void Warn(const std::string& reason) override { _report.Warning(Path(), reason); }
    void Error(const std::string& reason) { _report.Error(Path(), reason); }

    // "@" paths start at these: the prefab's root, or a scene's top-level objects by name.
    void SetRoots(std::vector<SceneObject*> roots, bool firstSegmentNamesRoot);
    // Resolves every deferred reference, reporting the dangling ones.
    void ResolveReferences();

    void Push(const std::string& segment) { _path.push_back(segment); }
    void Pop() { _path.pop_back(); }
    std::string Path() const;

private:
    SceneObject* FindPath(const std::string& path) const;

    struct Pending {
        std::string path;
        std::string where;
        std::function<bool(SceneObject*)> apply;
    };
    ContentReport& _report;
    std::vector<std::string> _path;
    std::vector<Pending> _pending;
    std::vector<SceneObject*> _roots;
    bool _firstSegmentNamesRoot = false;
};

} // namespace Platform
