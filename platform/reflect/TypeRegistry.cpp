/*
 * Keeps the process-wide tables that map content names to component types and to callable methods,
 * and converts callback arguments to parameter types. Registration fills the tables through Add
 * and AddMethod, and the Find functions search them. A found method converts its arguments when it
 * is called, and numbers then pass through the same checks as authored fields. Nothing here locks
 * the tables.
 */
#include "platform/reflect/TypeRegistry.h"

#include "platform/reflect/NumberRead.h"

#include <map>
#include <sstream>
#include <unordered_map>

namespace Platform {

namespace {
// The transparent std::less<> lets the maps be searched with a string_view without building a
// string.
struct Tables {
    std::vector<TypeRegistry::ComponentType> types;
    std::map<std::string, std::map<std::string, TypeRegistry::Method, std::less<>>, std::less<>> methods;
};
// Built on first use, so registration works even from another source's static initialiser.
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

namespace {
// Wrapping the number as JSON lets NumberRead apply its rules to it. A bool or a text is refused,
// not converted. The index counts from zero, the message from one.
nlohmann::json NumberArg(const CallbackArg& arg, size_t index) {
    if (auto* i = std::get_if<long long>(&arg)) {
        return *i;
    }
    if (auto* d = std::get_if<double>(&arg)) {
        return *d;
    }
    throw std::invalid_argument("argument " + std::to_string(index + 1) + " should be a number, not " +
                                DescribeArg(arg));
}

std::invalid_argument BadNumber(size_t index, const FieldError& e) {
    return std::invalid_argument("argument " + std::to_string(index + 1) + ": " + e.what());
}
} // namespace

// A double 3.0 converts to an int as 3, while 2.5 is refused. For an unsigned char first
// parameter, 300 gives "argument 1: 300 is out of range (0 to 255)".
template <class D> D TypeRegistry::ConvertNumber(const CallbackArg& arg, size_t index) {
    nlohmann::json number = NumberArg(arg, index);
    try {
        if constexpr (std::is_floating_point_v<D>) {
            return NumberRead::Float<D>(number);
        } else {
            return NumberRead::Integer<D>(number);
        }
    } catch (const FieldError& e) {
        throw BadNumber(index, e);
    }
}

template <class U>
long long TypeRegistry::ConvertEnum(const CallbackArg& arg, size_t index, bool (*contains)(long long)) {
    nlohmann::json number = NumberArg(arg, index);
    try {
        // The range of the underlying type is checked first, so contains never sees a wrapped
        // value. The error thrown below is caught in this same function, which adds the argument's
        // position.
        auto value = static_cast<long long>(NumberRead::Integer<U>(number));
        if (!contains(value)) {
            throw FieldError(number.dump() + " is not a value of this enumeration");
        }
        return value;
    } catch (const FieldError& e) {
        throw BadNumber(index, e);
    }
}

// The conversion templates have their bodies in this source, so other sources link against the
// instantiations made here.
#define PATCHWORK_CALL_NUMBER(T)                                                                             \
    template T TypeRegistry::ConvertNumber<T>(const CallbackArg&, size_t);                                   \
    template long long TypeRegistry::ConvertEnum<T>(const CallbackArg&, size_t, bool (*)(long long));
PATCHWORK_CALL_NUMBER(signed char)
PATCHWORK_CALL_NUMBER(unsigned char)
PATCHWORK_CALL_NUMBER(short)
PATCHWORK_CALL_NUMBER(unsigned short)
PATCHWORK_CALL_NUMBER(int)
PATCHWORK_CALL_NUMBER(unsigned int)
PATCHWORK_CALL_NUMBER(long)
PATCHWORK_CALL_NUMBER(unsigned long)
PATCHWORK_CALL_NUMBER(long long)
PATCHWORK_CALL_NUMBER(unsigned long long)
#undef PATCHWORK_CALL_NUMBER
template float TypeRegistry::ConvertNumber<float>(const CallbackArg&, size_t);
// The floating types get no ConvertEnum, because an enumeration's underlying type is always
// integral.
template double TypeRegistry::ConvertNumber<double>(const CallbackArg&, size_t);

void TypeRegistry::Add(ComponentType type) {
    for (auto& t : T().types) {
        if (t.name == type.name) {
            // The same type again is harmless (modules and tests may register twice); a
            // second type under one name would make content mean one or the other by order.
            if (t.type != type.type) {
                throw std::logic_error("the content name '" + type.name + "' is already registered for " +
                                       t.type.name() + "; " + type.type.name() + " cannot have it too");
            }
            // Replacing the entry in place keeps pointers returned by Find valid.
            t = std::move(type);
            return;
        }
    }
    // Growing the vector can move its entries, so a pointer from Find must not be kept across the
    // registration of a new name.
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

// Entries without a create function are skipped, so an abstract name is never returned for a type.
const TypeRegistry::ComponentType* TypeRegistry::Find(std::type_index type) {
    for (auto& t : T().types) {
        if (t.type == type && t.create) {
            return &t;
        }
    }
    return nullptr;
}

std::string TypeRegistry::NameOf(const Component& component) {
    // typeid gives the object's dynamic type, so a derived component is not reported under its
    // base's name. An unregistered type falls back to the compiler's own type name.
    if (auto* t = Find(std::type_index(typeid(component)))) {
        return t->name;
    }
    return typeid(component).name();
}

// An unknown type name and an object without a match both give null. A base's name also finds
// derived components, since matches uses dynamic_cast.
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

// Binding the same method name again replaces the earlier function. The type name need not be
// registered yet.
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
    // This direct hit does not look at the target; the bound function itself throws when the
    // target has the wrong type.
    if (const Method* m = FindMethod(typeName, method)) {
        return m;
    }
    auto* component = dynamic_cast<const Component*>(&target);
    if (component == nullptr) {
        return nullptr;
    }
    // Names are visited in sorted order, so when two matching types bind the same method, the name
    // that sorts first wins.
    for (auto& [name, methods] : T().methods) {
        const ComponentType* type = Find(name);
        auto m = methods.find(method);
        // Methods may be bound under a name that has no registered type; those are passed over.
        if (type != nullptr && m != methods.end() && type->matches(*component)) {
            return &m->second;
        }
    }
    return nullptr;
}

} // namespace Platform
