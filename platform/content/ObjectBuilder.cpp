/*
 * Builds scene objects from JSON, parents before children. Build limits the nesting and passes on
 * to BuildObject, which either clones a prefab or creates an object and reads its settings, pose,
 * components and children, the children through Build again. Component fields are matched by name
 * against the list that Reflect fills. A bad value is reported at its JSON path and skipped, so
 * its neighbours still load; null is returned when an object as a whole is refused.
 */
#include "platform/content/ObjectBuilder.h"

#include "platform/content/LoadContext.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/Cloner.h"
#include "platform/reflect/FieldList.h"
#include "platform/reflect/TypeRegistry.h"

#include <set>

namespace Platform {

namespace {
// One resolver serves all builders. The built-in one knows only "Default", as layer 0; its -1 for
// other names makes ReadCommon report them, so a project with more layers must set its own before
// loading content.
ObjectBuilder::LayerResolver& Resolver() {
    static ObjectBuilder::LayerResolver resolver = [](const std::string& name) {
        return name == "Default" ? 0 : -1;
    };
    return resolver;
}

// The keys an object may have. A key added to the format must be added here too, or CreateObject
// reports it as unknown.
const std::set<std::string, std::less<>> ObjectKeys{"name",     "layer", "active",    "position",
                                                    "rotation", "scale", "transform", "components",
                                                    "children", "prefab"};

// Scoped JSON path segment for error messages.
struct Segment {
    Segment(LoadContext& c, const std::string& s) : context(c) { context.Push(s); }
    // Popping in the destructor keeps the path balanced on early returns, on continue and when a
    // reader throws.
    ~Segment() { context.Pop(); }
    LoadContext& context;
};
} // namespace

void ObjectBuilder::SetLayerResolver(LayerResolver resolver) {
    Resolver() = std::move(resolver);
}

SceneObject* ObjectBuilder::Build(const nlohmann::json& d, Transform* parent) {
    // Each level of nesting is a further recursive call, so this limit bounds the recursion. The
    // count drops again after each object, so siblings do not add up.
    if (_depth >= MaxDepth) {
        _context.Error("objects nest deeper than " + std::to_string(MaxDepth) +
                       " levels; this one and everything below it is skipped");
        return nullptr;
    }
    ++_depth;
    SceneObject* built = BuildObject(d, parent);
    --_depth;
    return built;
}

SceneObject* ObjectBuilder::BuildObject(const nlohmann::json& d, Transform* parent) {
    if (!d.is_object()) {
        _context.Error("an object must be a JSON object, got " + JsonKind(d));
        return nullptr;
    }
    // With "prefab" present the components and children come from the prefab; any listed beside it
    // are reported and not read.
    if (d.contains("prefab")) {
        return BuildPrefabInstance(d, parent);
    }
    SceneObject* o = CreateObject(d, parent);
    if (o == nullptr) {
        return nullptr;
    }
    ReadCommon(*o, d);
    // The pose keys are applied after the fields of the "transform" block, which CreateObject has
    // read, so they win where both set the same value.
    ReadPose(*o, d);
    if (d.contains("components")) {
        Segment s(_context, "components");
        const auto& list = d["components"];
        if (!list.is_array()) {
            _context.Error("expected an array of components, got " + JsonKind(list));
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                Segment si(_context, std::to_string(i));
                ReadComponent(*o, list[i]);
            }
        }
    }
    if (d.contains("children")) {
        Segment s(_context, "children");
        const auto& list = d["children"];
        if (!list.is_array()) {
            _context.Error("expected an array of objects, got " + JsonKind(list));
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                Segment si(_context, std::to_string(i));
                // The child is attached through the parent argument, so the result is not needed;
                // a refused child has already been reported.
                Build(list[i], o->GetTransform());
            }
        }
    }
    return o;
}

SceneObject* ObjectBuilder::BuildPrefabInstance(const nlohmann::json& d, Transform* parent) {
    Segment s(_context, "prefab");
    if (!d["prefab"].is_string()) {
        _context.Error("expected a prefab path, got " + JsonKind(d["prefab"]));
        return nullptr;
    }
    SceneObject* original = PrefabLibrary::Load(d["prefab"].get<std::string>());
    if (original == nullptr) {
        _context.Error("prefab '" + d["prefab"].get<std::string>() + "' did not load");
        return nullptr;
    }
    // The loaded original is only copied from, so further instances start from the same state.
    SceneObject* o = Cloner::Instantiate(*original, parent, false);
    // Instantiate is given no scene, so a clone without a parent can land in one other than
    // _topScene. It is destroyed at once, since it would otherwise stay behind there as a stray
    // object.
    if (parent == nullptr && _topScene != nullptr && o->GetScene() != _topScene) {
        _context.Error("a prefab instance cannot stand at the top of this file");
        SceneObject::DestroyImmediate(o);
        return nullptr;
    }
    // A key outside this list is reported, but the instance is kept and its permitted keys still
    // apply.
    for (auto it = d.begin(); it != d.end(); ++it) {
        if (it.key() != "prefab" && it.key() != "name" && it.key() != "position" && it.key() != "rotation" &&
            it.key() != "scale" && it.key() != "active" && it.key() != "layer") {
            _context.Error("a prefab instance may only set name, layer, active, position, "
                           "rotation and scale, not '" +
                           it.key() + "'");
        }
    }
    ReadCommon(*o, d);
    ReadPose(*o, d);
    return o;
}

SceneObject* ObjectBuilder::CreateObject(const nlohmann::json& d, Transform* parent) {
    for (auto it = d.begin(); it != d.end(); ++it) {
        if (ObjectKeys.count(it.key()) == 0) {
            Segment s(_context, it.key());
            _context.Error("unknown object field '" + it.key() + "'");
        }
    }
    std::string name = "Object";
    if (d.contains("name")) {
        if (d["name"].is_string()) {
            name = d["name"].get<std::string>();
        } else {
            Segment s(_context, "name");
            _context.Error("expected a string, got " + JsonKind(d["name"]));
        }
    }
    std::unique_ptr<Transform> transform;
    std::string transformType = "Transform";
    if (d.contains("transform")) {
        Segment s(_context, "transform");
        const auto& t = d["transform"];
        if (t.is_object() && t.contains("type") && t["type"].is_string()) {
            transformType = t["type"].get<std::string>();
            const TypeRegistry::ComponentType* type = TypeRegistry::Find(transformType);
            // An unknown type, one without a factory and one that is not a transform all fail the
            // cast below. They share one error, and the object falls back to a plain Transform, so
            // its components and children still load.
            std::unique_ptr<Component> made = type && type->create ? type->create() : nullptr;
            if (auto* raw = dynamic_cast<Transform*>(made.get())) {
                // Ownership moves only after the cast has succeeded; otherwise made still owns the
                // component and deletes it.
                made.release();
                transform.reset(raw);
            } else {
                _context.Error("'" + transformType + "' is not a transform type");
            }
        } else {
            _context.Error("a transform needs a \"type\"");
        }
    }
    if (!transform) {
        transform = std::make_unique<Transform>();
    }
    // Only a top-level object is given a scene; below a parent the argument stays null.
    SceneObject* o =
        SceneObject::CreateWithTransform(name, parent, std::move(transform), parent ? nullptr : _topScene);
    if (d.contains("transform") && d["transform"].is_object()) {
        Segment s(_context, "transform");
        // Read once the transform belongs to its object. After a rejected type the fields are
        // still tried on the plain Transform that replaced it.
        ReadFields(*o->GetTransform(), d["transform"], transformType);
    }
    return o;
}

void ObjectBuilder::ReadCommon(SceneObject& o, const nlohmann::json& d) {
    if (d.contains("name") && d["name"].is_string()) {
        // This is what renames a prefab clone; an ordinary object already got the same name in
        // CreateObject.
        o.SetName(d["name"].get<std::string>());
    }
    if (d.contains("layer")) {
        Segment s(_context, "layer");
        const auto& l = d["layer"];
        // Starting at -1 lets a wrong JSON kind, an unknown name and a number out of range share
        // one error. Layers run from 0 to 31, so 31 is accepted and 32 is refused.
        int layer = -1;
        if (l.is_number_integer()) {
            layer = l.get<int>();
        } else if (l.is_string()) {
            layer = Resolver()(l.get<std::string>());
        }
        if (layer < 0 || layer > 31) {
            _context.Error("'" + l.dump() + "' is not a layer");
        } else {
            o.SetLayer(layer);
        }
    }
    if (d.contains("active")) {
        Segment s(_context, "active");
        if (d["active"].is_boolean()) {
            o.SetActive(d["active"].get<bool>());
        } else {
            _context.Error("expected true or false, got " + JsonKind(d["active"]));
        }
    }
}

void ObjectBuilder::ReadPose(SceneObject& o, const nlohmann::json& d) {
    Transform* t = o.GetTransform();
    // The type of value picks the reader, and value itself receives the result. When the key is
    // absent or reading throws, apply is not called, so the defaults passed below never overwrite
    // the pose that a prefab or the transform block gave.
    auto read = [&](const char* key, auto apply, auto value) {
        if (!d.contains(key)) {
            return;
        }
        Segment s(_context, key);
        try {
            FieldTraits<decltype(value)>::Read(value, d[key], _context);
            apply(value);
        } catch (const FieldError& e) {
            _context.Error(e.what());
        }
    };
    read(
        "position", [t](glm::vec3 v) { t->SetLocalPosition(v); }, glm::vec3(0));
    read(
        "rotation", [t](glm::quat q) { t->SetLocalRotation(q); }, glm::quat(1, 0, 0, 0));
    read(
        "scale", [t](glm::vec3 v) { t->SetLocalScale(v); }, glm::vec3(1));
}

void ObjectBuilder::ReadComponent(SceneObject& o, const nlohmann::json& d) {
    if (!d.is_object() || !d.contains("type") || !d["type"].is_string()) {
        _context.Error("a component needs a \"type\" name");
        return;
    }
    std::string typeName = d["type"].get<std::string>();
    const TypeRegistry::ComponentType* type = TypeRegistry::Find(typeName);
    if (type == nullptr || !type->create) {
        Segment s(_context, "type");
        _context.Error("unknown component type '" + typeName + "'");
        return;
    }
    std::unique_ptr<Component> made = type->create();
    // Tested before attaching, so a refused transform is simply deleted with made and the object
    // keeps the one it was created with.
    if (dynamic_cast<Transform*>(made.get()) != nullptr) {
        _context.Error("a transform is given by the object's \"transform\", not as a component");
        return;
    }
    // The object takes ownership and c only points at the component. It is attached with its
    // default values and filled in afterwards, so it stays on the object even when some of its
    // fields are bad.
    Component* c = o.AddComponent(std::move(made));
    if (d.contains("enabled")) {
        Segment s(_context, "enabled");
        // Only a Behaviour can be switched on or off; for other components the key is reported and
        // the fields are still read.
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!d["enabled"].is_boolean()) {
            _context.Error("expected true or false, got " + JsonKind(d["enabled"]));
        } else if (b == nullptr) {
            _context.Error(typeName + " has no enabled switch");
        } else {
            b->SetEnabled(d["enabled"].get<bool>());
        }
    }
    ReadFields(*c, d, typeName);
}

void ObjectBuilder::ReadFields(Component& c, const nlohmann::json& d, const std::string& typeName) {
    FieldList fields;
    c.Reflect(fields);
    // Walking the JSON keys, not the component's fields, turns a misspelt key into an error and
    // leaves fields the file does not mention at their current values.
    for (auto it = d.begin(); it != d.end(); ++it) {
        // The callers deal with these two keys, so a reflected field with either name could not be
        // set from content.
        if (it.key() == "type" || it.key() == "enabled") {
            continue;
        }
        Segment s(_context, it.key());
        const FieldList::Entry* e = fields.Find(it.key());
        if (e == nullptr) {
            _context.Error("unknown field '" + it.key() + "' of " + typeName);
            continue;
        }
        // Each field has its own try, so one bad value does not stop the others. The error is
        // caught while the segment is still pushed, so its path names the field.
        try {
            e->Read(it.value(), _context);
        } catch (const FieldError& ex) {
            _context.Error(ex.what());
        }
    }
}

} // namespace Platform
