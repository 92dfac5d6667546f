#pragma once

#include "platform/core/ComponentTraits.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/CallbackArg.h"
#include "platform/reflect/EnumValues.h"
#include "platform/reflect/MethodBinder.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Platform {

// The name content knows a type by, which the type declares once:
//   static constexpr std::string_view ContentName = "SphereCollider";
template <class T>
concept HasContentName = requires {
    std::string_view(T::ContentName);
};

// Content names component types and the methods authored callback lists may call.
// Every module registers its own types once at start-up, as a plain list:
//   TypeRegistry::Register<BoxCollider, SphereCollider>();
//   TypeRegistry::RegisterAbstract<Collider>();
// A type that declares `static void Bind(MethodBinder<T>&)` beside its Reflect
// function binds its authored methods there; registering it binds them under its name.
// A name is one type's: registering it again for the same type is harmless, for
// another type it is refused with std::logic_error.
class TypeRegistry {
public:
    struct ComponentType {
        std::string name;
        std::type_index type;
        std::function<std::unique_ptr<Component>()> create; // empty for abstract names
        std::function<bool(const Component&)> matches;
    };
    using Method = std::function<void(Object& target, const std::vector<CallbackArg>& args)>;

    template <class... T> static void Register() { (RegisterOne<T>(), ...); }
    // Base classes or interfaces that content may use to find components.
    template <class... T> static void RegisterAbstract() { (RegisterAbstractOne<T>(), ...); }

    template <class T> static void RegisterComponent(const std::string& name);
    // A base class or interface name that content may use to find components.
    template <class T> static void RegisterAbstract(const std::string& name);
    template <class T, class R, class... A>
    static void RegisterMethod(const std::string& typeName, const std::string& method, R (T::*fn)(A...));

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static std::string NameOf(const Component& component);
    // First component on the object that the named type matches.
    static Component* FindOn(const SceneObject& object, std::string_view typeName);
    static const Method* FindMethod(std::string_view typeName, std::string_view method);
    // The method as registered for `typeName`, or else for any registered type the
    // target is an instance of (a method declared on a base class).
    static const Method* FindMethodFor(const Object& target, std::string_view typeName,
                                       std::string_view method);

private:
    static void Add(ComponentType type);
    static void AddMethod(const std::string& typeName, const std::string& method, Method fn);

    template <class P> static std::decay_t<P> Convert(const CallbackArg& arg, size_t index);
    // The same rules as for authored fields: no wrapping, no lost fraction, no value
    // outside the parameter's type or enumeration. Defined for every arithmetic type.
    template <class D> static D ConvertNumber(const CallbackArg& arg, size_t index);
    template <class U>
    static long long ConvertEnum(const CallbackArg& arg, size_t index, bool (*contains)(long long));
    template <class T> static void RegisterOne();
    template <class T> static void RegisterAbstractOne();
    template <class T> static void BindMethodsOf();
};

template <class T> void TypeRegistry::RegisterComponent(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentTraits<T>::Register();
    Add({name, typeid(T),
         [] {
             auto c = std::make_unique<T>();
             ComponentTraits<T>::Prepare(*c);
             return std::unique_ptr<Component>(std::move(c));
         },
         [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }});
}

template <class T> void TypeRegistry::RegisterAbstract(const std::string& name) {
    Add({name, typeid(T), {}, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }});
}

template <class T> void TypeRegistry::RegisterOne() {
    static_assert(HasContentName<T>, "a registered type declares its ContentName");
    RegisterComponent<T>(std::string(T::ContentName));
    BindMethodsOf<T>();
}

template <class T> void TypeRegistry::RegisterAbstractOne() {
    static_assert(HasContentName<T>, "a registered type declares its ContentName");
    RegisterAbstract<T>(std::string(T::ContentName));
    BindMethodsOf<T>();
}

template <class T> void TypeRegistry::BindMethodsOf() {
    // Only a Bind declared for T itself: one inherited from a base binds the base's
    // methods under the base's own name, when the base is registered.
    if constexpr (requires(MethodBinder<T> & binder) { T::Bind(binder); }) {
        MethodBinder<T> binder{std::string(T::ContentName)};
        T::Bind(binder);
    }
}

template <class P> std::decay_t<P> TypeRegistry::Convert(const CallbackArg& arg, size_t index) {
    using D = std::decay_t<P>;
    auto fail = [&](const char* expected) {
        return std::invalid_argument("argument " + std::to_string(index + 1) + " should be " + expected +
                                     ", not " + DescribeArg(arg));
    };
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) {
            return *b;
        }
        throw fail("true or false");
    } else if constexpr (std::is_enum_v<D>) {
        return static_cast<D>(ConvertEnum<std::underlying_type_t<D>>(arg, index, &EnumValues::Contains<D>));
    } else if constexpr (std::is_arithmetic_v<D>) {
        return ConvertNumber<D>(arg, index);
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) {
            return *s;
        }
        throw fail("a text");
    } else if constexpr (std::is_pointer_v<D>) {
        using Target = std::remove_pointer_t<D>;
        if (std::holds_alternative<std::monostate>(arg)) {
            return nullptr;
        }
        if (auto* r = std::get_if<Ref<Object>>(&arg)) {
            Object* o = r->Get();
            if (o == nullptr) {
                return nullptr;
            }
            if (auto* t = dynamic_cast<Target*>(o)) {
                return t;
            }
            if (auto* so = dynamic_cast<SceneObject*>(o)) {
                if constexpr (std::is_base_of_v<Component, Target>) {
                    if (auto* c = so->GetComponent<Target>()) {
                        return c;
                    }
                }
            }
        }
        throw fail("an object reference");
    } else {
        static_assert(sizeof(D) == 0, "unsupported parameter type for an authored call");
    }
}

template <class T, class R, class... A>
void TypeRegistry::RegisterMethod(const std::string& typeName, const std::string& method, R (T::*fn)(A...)) {
    AddMethod(typeName, method, [fn, method](Object& target, const std::vector<CallbackArg>& args) {
        T* self = dynamic_cast<T*>(&target);
        if (self == nullptr) {
            throw std::invalid_argument("the target does not have the method's type");
        }
        if (args.size() != sizeof...(A)) {
            throw std::invalid_argument(method + " takes " + std::to_string(sizeof...(A)) + " argument(s), " +
                                        std::to_string(args.size()) + " given");
        }
        [&]<size_t... I>(std::index_sequence<I...>) {
            std::tuple<std::decay_t<A>...> converted{Convert<A>(args[I], I)...};
            (self->*fn)(std::get<I>(converted)...);
        }
        (std::index_sequence_for<A...>{});
    });
}

template <class T>
template <class C, class R, class... A>
void MethodBinder<T>::operator()(const std::string& method, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>, "a type binds its own methods or its bases'");
    TypeRegistry::RegisterMethod<C>(_typeName, method, fn);
}

} // namespace Platform
