#include "platform/reflect/Cloner.h"

#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/reflect/FieldList.h"
#include "platform/reflect/TypeRegistry.h"

#include <typeindex>

namespace Platform {

namespace {
class TreeMap : public CloneMap {
public:
    explicit TreeMap(const Cloner::Map& map) : _map(map) {}
    Object* Map(Object* original) const override {
        auto it = _map.find(original);
        return it == _map.end() ? original : it->second;
    }

private:
    const Cloner::Map& _map;
};

std::unique_ptr<Component> CreateLike(const Component& original) {
    std::type_index type(typeid(original));
    if (auto c = ComponentFactories::Create(type)) {
        return c;
    }
    if (auto* t = TypeRegistry::Find(type)) {
        return t->create();
    }
    return nullptr;
}

struct Pair {
    const Component* original;
    Component* copy;
};

SceneObject* CopyObject(const SceneObject& original, Transform* parent, bool held, Cloner::Map& map,
                        std::vector<Pair>& pairs) {
    const Transform* ot = original.GetTransform();
    std::unique_ptr<Component> madeTransform = CreateLike(*ot);
    std::unique_ptr<Transform> transform(dynamic_cast<Transform*>(madeTransform.get()));
    if (transform) {
        madeTransform.release();
    } else {
        transform = std::make_unique<Transform>();
    }
    SceneObject* copy = SceneObject::CreateWithTransform(original.Name(), parent, std::move(transform), nullptr, held);
    copy->SetLayer(original.Layer());
    copy->SetActive(original.ActiveSelf());
    Transform* ct = copy->GetTransform();
    ct->SetLocalPosition(ot->LocalPosition());
    ct->SetLocalRotation(ot->LocalRotation());
    ct->SetLocalScale(ot->LocalScale());
    map[&original] = copy;
    map[ot] = ct;
    pairs.push_back({ot, ct});

    const auto& components = original.Components();
    for (size_t i = 1; i < components.size(); ++i) {
        const Component& oc = *components[i];
        std::unique_ptr<Component> made = CreateLike(oc);
        if (!made) {
            Log::Error("'" + original.Name() + "': a component of type " + std::string(typeid(oc).name()) +
                       " cannot be cloned because its type is not registered.");
            continue;
        }
        if (auto* ob = dynamic_cast<const Behaviour*>(&oc)) {
            static_cast<Behaviour*>(made.get())->SetEnabled(ob->Enabled());
        }
        Component* cc = copy->AddComponent(std::move(made));
        map[&oc] = cc;
        pairs.push_back({&oc, cc});
    }
    for (Transform* child : ot->Children()) {
        CopyObject(*child->GetSceneObject(), ct, false, map, pairs);
    }
    return copy;
}
} // namespace

SceneObject* Cloner::Instantiate(const SceneObject& original) {
    Placement p;
    p.keepWorldOfOriginal = true;
    return Clone(original, p);
}

SceneObject* Cloner::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent) {
    return Clone(original, Placement{parent, true, position, rotation, false});
}

SceneObject* Cloner::Instantiate(const SceneObject& original, Transform* parent, bool instantiateInWorldSpace) {
    Placement p;
    p.parent = parent;
    p.keepWorldOfOriginal = instantiateInWorldSpace;
    return Clone(original, p);
}

SceneObject* Cloner::Clone(const SceneObject& original, const Placement& placement, Map* mapOut) {
    Map localMap;
    Map& map = mapOut ? *mapOut : localMap;
    std::vector<Pair> pairs;
    pairs.reserve(16);

    // Build the whole tree held back, so no hook sees a half-copied object.
    SceneObject* root = CopyObject(original, placement.parent, true, map, pairs);

    TreeMap remap(map);
    FieldList from, to;
    for (const Pair& p : pairs) {
        from.Clear();
        to.Clear();
        const_cast<Component*>(p.original)->Reflect(from);
        p.copy->Reflect(to);
        FieldList::CopyAll(to, from, remap);
    }

    Transform* t = root->GetTransform();
    if (placement.setWorldPose) {
        t->SetPositionAndRotation(placement.position, placement.rotation);
    } else if (placement.keepWorldOfOriginal) {
        const Transform* ot = original.GetTransform();
        t->SetPositionAndRotation(ot->Position(), ot->Rotation());
    }
    root->Release();
    return root;
}

} // namespace Platform
