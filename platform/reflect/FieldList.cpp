/*
 * Reads and clones an object's fields through type-erased function pointers, going through a
 * field's setter where one is registered so that the owner takes part, and writing straight to the
 * field's storage otherwise.
 */
#include "platform/reflect/FieldList.h"

#include <cstring>

namespace Platform {

void FieldList::Entry::Read(const nlohmann::json& j, ReadContext& context) const {
    if (setter != nullptr) {
        setter->read(owner, j, context);
    } else {
        ops->read(value, j, context);
    }
}

const FieldList::Entry* FieldList::Find(std::string_view name) const {
    for (auto& e : _entries) {
        if (name == e.name) {
            return &e;
        }
    }
    return nullptr;
}

void FieldList::CopyAll(const FieldList& destination, const FieldList& source, const CloneMap& map) {
    size_t n = std::min(destination._entries.size(), source._entries.size());
    for (size_t i = 0; i < n; ++i) {
        auto& d = destination._entries[i];
        auto& s = source._entries[i];
        // Entries pair up by position and ops are compared by address, because copy casts both
        // pointers to one type.
        if (d.ops != s.ops) {
            continue;
        }
        if (d.setter != nullptr && d.setter == s.setter) {
            d.setter->copy(d.owner, s.owner, map);
        } else {
            d.ops->copy(d.value, s.value, map);
        }
    }
}

} // namespace Platform
