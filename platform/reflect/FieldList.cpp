#include "platform/reflect/FieldList.h"

#include <cstring>

namespace Platform {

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
        if (d.ops == s.ops) {
            d.ops->copy(d.value, s.value, map);
        }
    }
}

} // namespace Platform
