#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

namespace Platform {

class Component;
class Behaviour;

// Creates empty components by their dynamic type, so that a tree can be cloned
// without every component knowing how to copy itself.
class ComponentFactories {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void Add(std::type_index type, Factory factory);
    static std::unique_ptr<Component> Create(std::type_index type);
    // Same, without hashing the type's name on every call once the type has been seen.
    static std::unique_ptr<Component> Create(const std::type_info& type);
    static bool Has(std::type_index type);
};

template <class T> struct ComponentTraits {
    static void Prepare(T&) {}

    static void Register() {
        static bool done = false;
        if (done) {
            return;
        }
        done = true;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            ComponentFactories::Add(typeid(T), [] {
                auto c = std::make_unique<T>();
                Prepare(*c);
                return std::unique_ptr<Component>(std::move(c));
            });
        }
    }
};

} // namespace Platform
