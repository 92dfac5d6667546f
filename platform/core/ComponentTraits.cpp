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

void ComponentFactories::Add(std::type_index type, Factory factory) { Map()[type] = std::move(factory); }

std::unique_ptr<Component> ComponentFactories::Create(std::type_index type) {
    auto it = Map().find(type);
    return it == Map().end() ? nullptr : it->second();
}

bool ComponentFactories::Has(std::type_index type) { return Map().count(type) != 0; }

} // namespace Platform
