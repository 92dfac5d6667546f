#pragma once

#include "platform/reflect/FieldList.h"
#include "platform/reflect/TypeRegistry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The authored fields content names on a fresh instance of a registered type, in order.
// A type content cannot find or make fails the test and names nothing.
inline std::vector<std::string> AuthoredFieldNames(const char* typeName) {
    const auto* type = Platform::TypeRegistry::Find(typeName);
    if (type == nullptr || !type->create) {
        ADD_FAILURE() << "content cannot make '" << typeName << "'";
        return {};
    }
    auto component = type->create();
    std::vector<std::string> names;
    Platform::FieldList list = Platform::FieldList::Of(*component);
    for (const auto& entry : list.Entries()) {
        names.emplace_back(entry.name);
    }
    return names;
}
