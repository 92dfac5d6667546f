/*
 * Lets a reflected record serve as a field itself, by listing its own fields and passing each one
 * to that field's operations.
 */
#pragma once

#include "platform/reflect/FieldList.h"

namespace Platform {

template <ReflectedRecord T> void FieldTraits<T>::Copy(T& d, const T& s, const CloneMap& map) {
    FieldList::CopyAll(FieldList::Of(d), FieldList::Of(const_cast<T&>(s)), map);
}

// Only keys present in the JSON are visited, so a field left out keeps the value it had in d. When
// a later key fails, the fields read before it stay changed.
template <ReflectedRecord T> void FieldTraits<T>::Read(T& d, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        throw FieldError("expected an object, got " + JsonKind(j));
    }
    FieldList fields = FieldList::Of(d);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldList::Entry* e = fields.Find(it.key());
        if (e == nullptr) {
            throw FieldError("unknown field '" + it.key() + "'");
        }
        try {
            PrefixedReadContext inside(ctx, it.key() + ": ");
            e->ops->read(e->value, it.value(), inside);
        } catch (const FieldError& ex) {
            throw FieldError(it.key() + ": " + ex.what());
        }
    }
}

template <ReflectedRecord T> nlohmann::json FieldTraits<T>::Write(const T& s, const WriteContext& ctx) {
    nlohmann::json o = nlohmann::json::object();
    // The cast only satisfies Of; the values are just handed to write.
    FieldList fields = FieldList::Of(const_cast<T&>(s));
    for (auto& e : fields.Entries()) {
        o[e.name] = e.ops->write(e.value, ctx);
    }
    return o;
}

} // namespace Platform
