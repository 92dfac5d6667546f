/*
 * Copies a scene object with its whole subtree and redirects references inside the tree to the
 * copies. CloneTree sets the order: snapshot the originals, build all copies while the root is
 * held, seal the map, copy the fields, place the root, then release it. Fields wait for the
 * complete map because a component may refer to an object that comes later in the tree. The public
 * entry points differ only in the placement they pass and in how they hand back the mapping.
 */
#include "platform/reflect/Cloner.h"

#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/reflect/FieldList.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <typeindex>
#include <utility>
#include <vector>

namespace Platform {

namespace {
// Original -> copy for every object and component of the cloned tree, sorted by the
// original's address. A flat list: cloning a prefab fills hundreds of entries, and a
// node per entry cost more than the copying itself.
class TreeMap : public CloneMap {
public:
    using Entry = std::pair<const Object*, Object*>;
    void Reserve(size_t n) { _entries.reserve(n); }
    void Add(const Object* original, Object* copy) { _entries.emplace_back(original, copy); }
    // Must run after the last Add and before the first Map, whose binary search needs sorted
    // entries.
    void Seal() { std::sort(_entries.begin(), _entries.end()); }
    const std::vector<Entry>& Entries() const { return _entries; }

    Object* Map(Object* original) const override {
        auto it = std::lower_bound(_entries.begin(), _entries.end(), Entry{original, nullptr},
                                   [](const Entry& a, const Entry& b) { return a.first < b.first; });
        // Anything outside the tree, null included, comes back unchanged, so a reference to a
        // shared object keeps pointing at it.
        return it != _entries.end() && it->first == original ? it->second : original;
    }

private:
    std::vector<Entry> _entries;
};

// Goes by the dynamic type, so a derived component is created as its own class. The factories are
// asked first, then the registry; null means neither knows the type.
std::unique_ptr<Component> CreateLike(const Component& original) {
    if (auto c = ComponentFactories::Create(typeid(original))) {
        return c;
    }
    if (auto* t = TypeRegistry::Find(std::type_index(typeid(original)))) {
        return t->create();
    }
    return nullptr;
}

struct Pair {
    const Component* original;
    Component* copy;
};

// The original tree in depth-first order, each object with the index of its parent
// (-1 for the root). Taken before the first copy exists: a copy placed under the
// original, or under one of its descendants, must not become part of what is copied.
struct Node {
    const SceneObject* original;
    int parent;
};

std::vector<Node> SnapshotTree(const SceneObject& root) {
    std::vector<Node> nodes;
    std::vector<Node> stack{{&root, -1}};
    while (!stack.empty()) {
        Node n = stack.back();
        stack.pop_back();
        int index = static_cast<int>(nodes.size());
        nodes.push_back(n);
        const auto& children = n.original->GetTransform()->Children();
        // Pushed in reverse so the first child is popped first. For A with children B and C, and D
        // under B, the result is A, B, D, C with parents -1, 0, 1, 0.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back({(*it)->GetSceneObject(), index});
        }
    }
    return nodes;
}

SceneObject* CopyObject(const SceneObject& original, Transform* parent, bool held, TreeMap& map,
                        std::vector<Pair>& pairs) {
    const Transform* ot = original.GetTransform();
    std::unique_ptr<Component> madeTransform = CreateLike(*ot);
    std::unique_ptr<Transform> transform(dynamic_cast<Transform*>(madeTransform.get()));
    // Ownership passes to the typed pointer only if the cast worked; otherwise the made component,
    // if there is one, is freed on return and a plain Transform takes its place.
    if (transform) {
        madeTransform.release();
    } else {
        transform = std::make_unique<Transform>();
    }
    SceneObject* copy = SceneObject::CreateWithTransform(original.Name(), parent, std::move(transform),
                                                         nullptr, held, original.Components().size());
    copy->SetLayer(original.Layer());
    copy->SetActive(original.ActiveSelf());
    Transform* ct = copy->GetTransform();
    ct->SetLocalPosition(ot->LocalPosition());
    ct->SetLocalRotation(ot->LocalRotation());
    ct->SetLocalScale(ot->LocalScale());
    map.Add(&original, copy);
    map.Add(ot, ct);
    pairs.push_back({ot, ct});

    const auto& components = original.Components();
    // Starts at 1 because the transform, at index 0, was already made along with the object.
    for (size_t i = 1; i < components.size(); ++i) {
        const Component& oc = *components[i];
        std::unique_ptr<Component> made = CreateLike(oc);
        if (!made) {
            Log::Error("'" + original.Name() + "': a component of type " + std::string(typeid(oc).name()) +
                       " cannot be cloned because its type is not registered.");
            // The skipped component gets no map entry, so references to it in the copied tree
            // still lead to the original.
            continue;
        }
        if (auto* ob = dynamic_cast<const Behaviour*>(&oc)) {
            // Set before the component is added, so AddComponent already finds the right state.
            // The cast relies on CreateLike having made the same type.
            static_cast<Behaviour*>(made.get())->SetEnabled(ob->Enabled());
        }
        Component* cc = copy->AddComponent(std::move(made));
        map.Add(&oc, cc);
        pairs.push_back({&oc, cc});
    }
    return copy;
}

SceneObject* CopyTree(const std::vector<Node>& nodes, Transform* parent, TreeMap& map,
                      std::vector<Pair>& pairs) {
    std::vector<SceneObject*> copies;
    copies.reserve(nodes.size());
    for (const Node& n : nodes) {
        bool isRoot = n.parent < 0;
        // A parent precedes its children in the snapshot, so its copy exists by now. Only the root
        // is created held; the others hang below it.
        Transform* under = isRoot ? parent : copies[n.parent]->GetTransform();
        copies.push_back(CopyObject(*n.original, under, isRoot, map, pairs));
    }
    return copies.front();
}
} // namespace

SceneObject* Cloner::Instantiate(const SceneObject& original) {
    Placement p;
    p.keepWorldOfOriginal = true;
    return Clone(original, p);
}

SceneObject* Cloner::Instantiate(const SceneObject& original, const glm::vec3& position,
                                 const glm::quat& rotation, Transform* parent) {
    return Clone(original, Placement{parent, true, position, rotation, false});
}

SceneObject* Cloner::Instantiate(const SceneObject& original, Transform* parent,
                                 bool instantiateInWorldSpace) {
    Placement p;
    p.parent = parent;
    p.keepWorldOfOriginal = instantiateInWorldSpace;
    return Clone(original, p);
}

SceneObject* Cloner::Clone(const SceneObject& original, const Placement& placement, Map* mapOut) {
    return CloneTree(original, placement, mapOut, nullptr);
}

Object* Cloner::CloneFinding(const SceneObject& original, const Placement& placement, const Object* wanted) {
    Object* found = nullptr;
    // The map lives only inside CloneTree, so the lookup happens in this callback, before the copy
    // is released.
    CloneTree(original, placement, nullptr, [&](const CloneMap& map) {
        Object* copy = map.Map(const_cast<Object*>(wanted));
        // Getting the same pointer back means the wanted object is not part of the tree, which is
        // reported as null.
        found = copy != wanted ? copy : nullptr;
    });
    return found;
}

SceneObject* Cloner::CloneTree(const SceneObject& original, const Placement& placement, Map* mapOut,
                               const std::function<void(const CloneMap&)>& inspect) {
    std::vector<Node> nodes = SnapshotTree(original);
    // Sized up front: growing the lists while copying costs as much as the copying.
    size_t components = 0;
    for (const Node& n : nodes) {
        // One entry for the object plus one per component, transform included: an object with
        // three components needs 4. The pairs need one fewer per object, so the same figure is
        // enough.
        components += n.original->Components().size() + 1;
    }
    TreeMap map;
    map.Reserve(components);
    std::vector<Pair> pairs;
    pairs.reserve(components);

    // Build the whole tree held back, so no hook sees a half-copied object.
    SceneObject* root = CopyTree(nodes, placement.parent, map, pairs);
    map.Seal();

    FieldList from, to;
    for (const Pair& p : pairs) {
        from.Clear();
        to.Clear();
        // Original and copy list their fields through the same Reflect, which lets CopyAll match
        // them up; the original is only read from.
        const_cast<Component*>(p.original)->Reflect(from);
        p.copy->Reflect(to);
        FieldList::CopyAll(to, from, map);
    }
    if (mapOut != nullptr) {
        mapOut->insert(map.Entries().begin(), map.Entries().end());
    }
    if (inspect) {
        inspect(map);
    }

    Transform* t = root->GetTransform();
    // Placed after the field copy, which also covers the transform. An explicit pose wins over
    // keeping the original's. With neither, the copied local pose counts from the new parent:
    // local (1, 0, 0) under an unrotated, unscaled parent at (5, 0, 0) lands at (6, 0, 0).
    if (placement.setWorldPose) {
        t->SetPositionAndRotation(placement.position, placement.rotation);
    } else if (placement.keepWorldOfOriginal) {
        const Transform* ot = original.GetTransform();
        t->SetPositionAndRotation(ot->Position(), ot->Rotation());
    }
    // Comes last, so hooks held back until now see finished fields, references and pose.
    root->Release();
    return root;
}

} // namespace Platform
