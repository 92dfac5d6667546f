#include "platform/core/ComponentTraits.h"

#include "platform/core/Component.h"

#include <unordered_map>

namespace Platform {

namespace {
std::unordered_map<std::type_index, ComponentFactories::Factory>& Map() {
    static std::unordered_map<std::type_index, ComponentFactories::Factory> map;
    return map;
}
} // namespace

void ComponentFactories::Add(std::type_index type, Factory factory) {
    Map()[type] = std::move(factory);
}

std::unique_ptr<Component> ComponentFactories::Create(const std::type_info& type) {
    // type_index hashes and compares mangled names; cloning asks for every component
    // of a tree, so remember the factory by the type_info's address as well. Entries
    // of Map() are never erased and its nodes never move, so the addresses stay valid.
    static std::unordered_map<const std::type_info*, const Factory*> byAddress;
    auto it = byAddress.find(&type);
    if (it == byAddress.end()) {
        auto found = Map().find(std::type_index(type));
        if (found == Map().end()) {
            return nullptr;
        }
        it = byAddress.emplace(&type, &found->second).first;
    }
    return (*it->second)();
}

std::unique_ptr<Component> ComponentFactories::Create(std::type_index type) {
    auto it = Map().find(type);
    return it == Map().end() ? nullptr : it->second();
}

bool ComponentFactories::Has(std::type_index type) {
    return Map().count(type) != 0;
}

} // namespace Platform
