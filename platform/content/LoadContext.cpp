/*
 * Tracks the place being read and settles references once the objects exist. Readers push and pop
 * a segment around each value, and a deferred reference keeps that place together with a callback.
 * SetRoots has to come before ResolveReferences, which looks up "@" paths under those roots, loads
 * other paths as prefabs and hands the target to the callback.
 */
#include "platform/content/LoadContext.h"

#include "platform/content/AssetLibrary.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/FieldOps.h"

namespace Platform {

std::string LoadContext::Path() const {
    std::string p;
    for (auto& s : _path) {
        p += "/" + s;
    }
    return p;
}

void LoadContext::DeferReference(const std::string& path, std::function<bool(SceneObject*)> apply) {
    // The place is stored as text now, because its segments are popped long before the reference
    // is resolved.
    _pending.push_back({path, Path(), std::move(apply)});
}

std::shared_ptr<Asset> LoadContext::LoadAsset(std::type_index type, const std::string& path) {
    try {
        return AssetLibrary::Load(type, path);
    } catch (const std::exception& ex) {
        // Field readers' callers catch FieldError, so a missing asset costs one field and not the
        // whole object.
        throw FieldError(ex.what());
    }
}

void LoadContext::SetRoots(std::vector<SceneObject*> roots, bool firstSegmentNamesRoot) {
    _roots = std::move(roots);
    _firstSegmentNamesRoot = firstSegmentNamesRoot;
}

SceneObject* LoadContext::FindPath(const std::string& path) const {
    // Drops the "@" the caller has checked and one optional slash, so "@/Gun" and "@Gun" mean the
    // same.
    std::string rest = path.substr(1);
    if (!rest.empty() && rest[0] == '/') {
        rest = rest.substr(1);
    }
    if (!_firstSegmentNamesRoot) {
        if (_roots.empty()) {
            return nullptr;
        }
        // A prefab's root goes unnamed: "@" alone is the root, and "@Arm/Hand" is searched from
        // it.
        if (rest.empty()) {
            return _roots.front();
        }
        Transform* t = _roots.front()->GetTransform()->Find(rest);
        return t ? t->GetSceneObject() : nullptr;
    }
    auto slash = rest.find('/');
    std::string first = rest.substr(0, slash);
    // Roots may share a name. If the first "Level" has no "SpawnB", "@Level/SpawnB" is still
    // looked for in the next "Level".
    for (SceneObject* root : _roots) {
        if (root->Name() != first) {
            continue;
        }
        if (slash == std::string::npos) {
            return root;
        }
        if (Transform* t = root->GetTransform()->Find(rest.substr(slash + 1))) {
            return t->GetSceneObject();
        }
    }
    return nullptr;
}

void LoadContext::ResolveReferences() {
    // The list is moved out first, so a callback that defers another reference cannot disturb this
    // loop; the new one waits for a further call.
    auto pending = std::move(_pending);
    _pending.clear();
    for (Pending& p : pending) {
        SceneObject* target = nullptr;
        if (!p.path.empty() && p.path[0] == '@') {
            target = FindPath(p.path);
            if (target == nullptr) {
                _report.Error(p.where, "reference '" + p.path + "' names no object in this file");
                continue;
            }
        } else if (AssetLibrary::Resolve(p.path).empty()) {
            _report.Error(p.where, "reference '" + p.path +
                                       "' is neither a path in this file (\"@...\") nor a "
                                       "prefab file in the content folders");
            continue;
        } else {
            target = PrefabLibrary::Load(p.path); // reports its own problems
            if (target == nullptr) {
                continue;
            }
        }
        if (!p.apply(target)) {
            _report.Error(p.where, "'" + p.path + "' has nothing of the type this field needs");
        }
    }
}

} // namespace Platform
