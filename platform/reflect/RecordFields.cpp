/*
 * Copies, reads and writes a record known only by an untyped pointer and its reflect function,
 * which fills a FieldList that each operation then works through.
 */
#include "platform/reflect/FieldList.h"

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
// The const is cast away because one reflect function serves reading and writing alike, so callers
// passing a const record must not write through the list.
FieldList ListOf(const void* record, RecordReflect reflect) {
    FieldList list;
    reflect(const_cast<void*>(record), list);
    return list;
}
} // namespace

void CopyRecord(void* d, const void* s, RecordReflect reflect, const CloneMap& map) {
    FieldList::CopyAll(ListOf(d, reflect), ListOf(s, reflect), map);
}

void ReadRecord(void* d, RecordReflect reflect, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        throw FieldError("expected an object, got " + JsonKind(j));
    }
    FieldList fields = ListOf(d, reflect);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldList::Entry* e = fields.Find(it.key());
        if (e == nullptr) {
            throw FieldError("unknown field '" + it.key() + "'");
        }
        try {
            PrefixedReadContext inside(ctx, it.key() + ": ");
            e->Read(it.value(), inside);
        } catch (const FieldError& ex) {
            // Each level puts its key in front, so a failure in x inside pos reads "pos: x: ...".
            throw FieldError(it.key() + ": " + ex.what());
        }
    }
}

void WriteRecord(const void* s, RecordReflect reflect, const WriteContext& ctx, nlohmann::json& out) {
    // Whatever out held before is discarded.
    out = nlohmann::json::object();
    FieldList fields = ListOf(s, reflect);
    for (auto& e : fields.Entries()) {
        out[e.name] = e.ops->write(e.value, ctx);
    }
}

} // namespace Platform
