#pragma once

#include "platform/reflect/Fields.h"

#include <string_view>
#include <vector>

namespace Platform {

// The fields of one object, in order, as collected from its Reflect function.
class FieldList : public Fields {
public:
    struct Entry {
        const char* name;
        void* value;
        const FieldOps* ops;
        void* owner = nullptr;               // set for a field with a setter
        const PropertyOps* setter = nullptr; // how content and clones set it

        // Reads content into the field, through its setter when it has one.
        void Read(const nlohmann::json& j, ReadContext& context) const;
    };

    template <class T> static FieldList Of(T& target) {
        FieldList list;
        target.Reflect(list);
        return list;
    }

    void Field(const char* name, void* value, const FieldOps& ops) override {
        _entries.push_back({name, value, &ops});
    }
    void FieldWithSetter(const char* name, void* value, const FieldOps& ops, void* owner,
                         const PropertyOps& setter) override {
        _entries.push_back({name, value, &ops, owner, &setter});
    }
    const std::vector<Entry>& Entries() const { return _entries; }
    const Entry* Find(std::string_view name) const;
    void Clear() { _entries.clear(); }

    // Copies field by field between two lists of the same type.
    static void CopyAll(const FieldList& destination, const FieldList& source, const CloneMap& map);

private:
    std::vector<Entry> _entries;
};

} // namespace Platform
