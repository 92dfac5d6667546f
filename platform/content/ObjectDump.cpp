/*
 * Walks a live object tree depth first and copies it into JSON, with children nested inside their
 * parent. Component fields come from each component's own Reflect, so a new component type needs
 * no code here.
 */
#include "platform/content/ObjectDump.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/FieldList.h"
#include "platform/reflect/TypeRegistry.h"

namespace Platform {

nlohmann::json ObjectDump::ToJson(const SceneObject& object) {
    WriteContext names;
    nlohmann::json o = nlohmann::json::object();
    o["name"] = object.Name();
    o["layer"] = object.Layer();
    o["active"] = object.ActiveSelf();
    o["activeInHierarchy"] = object.ActiveInHierarchy();
    const Transform* t = object.GetTransform();
    FieldTraits<glm::vec3>::Write(t->LocalPosition(), names, o["position"]);
    FieldTraits<glm::quat>::Write(t->LocalRotation(), names, o["rotation"]);
    FieldTraits<glm::vec3>::Write(t->LocalScale(), names, o["scale"]);
    nlohmann::json components = nlohmann::json::array();
    for (auto& c : object.Components()) {
        nlohmann::json entry = nlohmann::json::object();
        entry["type"] = TypeRegistry::NameOf(*c);
        // The behaviour's own switch, which can be true while the object is inactive.
        if (auto* b = dynamic_cast<const Behaviour*>(c.get())) {
            entry["enabled"] = b->Enabled();
        }
        FieldList fields;
        c->Reflect(fields);
        for (auto& f : fields.Entries()) {
            // The library keeps object keys sorted by default, so the order of Reflect does not
            // show in the text.
            entry[f.name] = f.ops->write(f.value, names);
        }
        components.push_back(entry);
    }
    o["components"] = components;
    nlohmann::json children = nlohmann::json::array();
    // Inactive children are included, and a leaf gets an empty array.
    for (Transform* child : t->Children()) {
        children.push_back(ToJson(*child->GetSceneObject()));
    }
    o["children"] = children;
    return o;
}

} // namespace Platform
