#include "platform/reflect/TypeRegistry.h"

#include <map>
#include <sstream>
#include <unordered_map>

namespace Platform {

namespace {
struct Tables {
    std::vector<TypeRegistry::ComponentType> types;
    std::map<std::string, std::map<std::string, TypeRegistry::Method, std::less<>>, std::less<>> methods;
};
Tables& T() {
    static Tables t;
    return t;
}
} // namespace

std::string DescribeArg(const CallbackArg& arg) {
    struct V {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(long long i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            std::ostringstream s;
            s << d;
            return s.str();
        }
        std::string operator()(const std::string& s) const { return "'" + s + "'"; }
        std::string operator()(const Ref<Object>& r) const { return r ? "an object" : "a missing object"; }
    };
    return std::visit(V{}, arg);
}

void TypeRegistry::Add(ComponentType type) {
    for (auto& t : T().types) {
        if (t.name == type.name) {
            t = std::move(type); // registering twice replaces, so modules may re-register safely
            return;
        }
    }
    T().types.push_back(std::move(type));
}

const TypeRegistry::ComponentType* TypeRegistry::Find(std::string_view name) {
    for (auto& t : T().types) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

const TypeRegistry::ComponentType* TypeRegistry::Find(std::type_index type) {
    for (auto& t : T().types) {
        if (t.type == type && t.create) {
            return &t;
        }
    }
    return nullptr;
}

std::string TypeRegistry::NameOf(const Component& component) {
    if (auto* t = Find(std::type_index(typeid(component)))) {
        return t->name;
    }
    return typeid(component).name();
}

Component* TypeRegistry::FindOn(const SceneObject& object, std::string_view typeName) {
    const ComponentType* type = Find(typeName);
    if (type == nullptr) {
        return nullptr;
    }
    for (auto& c : object.Components()) {
        if (type->matches(*c)) {
            return c.get();
        }
    }
    return nullptr;
}

void TypeRegistry::AddMethod(const std::string& typeName, const std::string& method, Method fn) {
    T().methods[typeName][method] = std::move(fn);
}

const TypeRegistry::Method* TypeRegistry::FindMethod(std::string_view typeName, std::string_view method) {
    auto& methods = T().methods;
    auto it = methods.find(typeName);
    if (it == methods.end()) {
        return nullptr;
    }
    auto m = it->second.find(method);
    return m == it->second.end() ? nullptr : &m->second;
}

const TypeRegistry::Method* TypeRegistry::FindMethodFor(const Object& target, std::string_view typeName,
                                                        std::string_view method) {
    if (const Method* m = FindMethod(typeName, method)) {
        return m;
    }
    auto* component = dynamic_cast<const Component*>(&target);
    if (component == nullptr) {
        return nullptr;
    }
    for (auto& [name, methods] : T().methods) {
        const ComponentType* type = Find(name);
        auto m = methods.find(method);
        if (type != nullptr && m != methods.end() && type->matches(*component)) {
            return &m->second;
        }
    }
    return nullptr;
}

} // namespace Platform
