/*
 * Maps each field type to a FieldTraits specialisation with a name and Copy, Read and Write
 * functions, which FieldOpsFor packs into one table of untyped function pointers per type. Field
 * lists, the cloner and the loader then work on a void pointer plus that table. Copy receives the
 * CloneMap so that references, including those inside lists, follow a cloned tree. Read may finish
 * later for references: it registers a callback holding the field's address, so the field must
 * stay where it is until the callback has run.
 */
#pragma once

// The field types content can author. What reads or writes JSON is declared here and
// defined in FieldTraits.cpp, behind type-erased helpers for the open families
// (enumerations, lists, references, assets, records), so that a component listing
// its fields never compiles the JSON library.
#include "platform/reflect/FieldOps.h"

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/EnumNames.h"
#include "platform/reflect/EnumValues.h"
#include "platform/reflect/PrefixedReadContext.h"
#include "platform/reflect/ReadContext.h"

#include <array>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

// Only references to Fields appear in this header, so a declaration is enough.
class Fields;

// A plain record with its own field list (an authored struct inside a component).
template <class T>
concept ReflectedRecord =
    !std::is_base_of_v<Object, T> && std::is_default_constructible_v<T> && requires(T & t, Fields& f) {
    // Types derived from Object are shut out of this path; fields point at them through Ref.
    // Default construction is what allows a list of records to be sized before its elements are
    // read.
    t.Reflect(f);
};

// Defined for every arithmetic type in FieldTraits.cpp.
template <class T> struct ArithmeticFieldTraits {
    // bool counts as integral, so it has to be tested first or it would be named "integer".
    static const char* Name() {
        if constexpr (std::is_same_v<T, bool>) {
            return "bool";
        } else if constexpr (std::is_integral_v<T>) {
            return "integer";
        } else {
            return "number";
        }
    }
    static void Copy(T& d, const T& s, const CloneMap&) { d = s; }
    static void Read(T& d, const nlohmann::json& j, ReadContext&);
    static void Write(const T& s, const WriteContext&, nlohmann::json& out);
};

template <class T>
requires std::is_arithmetic_v<T>
struct FieldTraits<T> : ArithmeticFieldTraits<T> {
};

template <> struct FieldTraits<std::string> {
    static const char* Name() { return "string"; }
    static void Copy(std::string& d, const std::string& s, const CloneMap&) { d = s; }
    static void Read(std::string& d, const nlohmann::json& j, ReadContext&);
    static void Write(const std::string& s, const WriteContext&, nlohmann::json& out);
};

// An enumeration as the reader sees it: its values as numbers, and names if it has them.
struct EnumFieldInfo {
    // Expects a value that fits the underlying type, so readUnderlying has to come first, as in
    // ReadEnum.
    bool (*contains)(long long value);
    // Reads a number that fits the underlying type (defined for every integer type).
    long long (*readUnderlying)(const nlohmann::json& j);
    const std::pair<long long, std::string_view>* names; // null for an unnamed enumeration
    // Zero when names is null, so the loop over names in WriteEnum is skipped for an unnamed
    // enumeration.
    std::size_t nameCount;
    // Tells WriteEnum whether the long long it gets stands for a signed or an unsigned number.
    bool isSigned;
};
template <class U> long long ReadEnumUnderlying(const nlohmann::json& j);
long long ReadEnum(const nlohmann::json& j, const EnumFieldInfo& info);
void WriteEnum(long long value, const EnumFieldInfo& info, nlohmann::json& out);

// Reduces an enumeration to plain numbers and function pointers, so that ReadEnum and WriteEnum
// need no template. The table is built on first use and lives until the program ends.
template <class E> const EnumFieldInfo& EnumFieldInfoFor() {
    using U = std::underlying_type_t<E>;
    if constexpr (NamedEnum<E>) {
        // Static because info keeps a pointer into this array. It is declared before info so that
        // it is filled by the time its data pointer is taken.
        static const auto names = [] {
            std::array<std::pair<long long, std::string_view>, EnumNames<E>::values.size()> a{};
            for (std::size_t i = 0; i < a.size(); ++i) {
                a[i] = {static_cast<long long>(EnumNames<E>::values[i].first),
                        EnumNames<E>::values[i].second};
            }
            return a;
        }();
        static const EnumFieldInfo info{&EnumValues::Contains<E>, &ReadEnumUnderlying<U>, names.data(),
                                        names.size(), std::is_signed_v<U>};
        return info;
    } else {
        static const EnumFieldInfo info{&EnumValues::Contains<E>, &ReadEnumUnderlying<U>, nullptr, 0,
                                        std::is_signed_v<U>};
        return info;
    }
}

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    static const char* Name() { return "enumeration"; }
    static void Copy(E& d, const E& s, const CloneMap&) { d = s; }
    static void Read(E& d, const nlohmann::json& j, ReadContext&) {
        // ReadEnum throws for a number or name the enumeration does not have, before the
        // assignment, so a rejected value leaves the field as it was.
        d = static_cast<E>(ReadEnum(j, EnumFieldInfoFor<E>()));
    }
    static void Write(const E& s, const WriteContext&, nlohmann::json& out) {
        WriteEnum(static_cast<long long>(s), EnumFieldInfoFor<E>(), out);
    }
};

// Vectors: arrays of exactly `count` numbers. A bad component leaves `values` as it was.
void ReadFloats(float* values, int count, const nlohmann::json& j);
void WriteFloats(const float* values, int count, nlohmann::json& out);

// N must be the number of components in V: the address of the first component is passed on as an
// array of N floats. ReadFloats has room for at most four.
template <int N, class V> struct VectorFieldTraits {
    static const char* Name() { return "vector"; }
    static void Copy(V& d, const V& s, const CloneMap&) { d = s; }
    static void Read(V& d, const nlohmann::json& j, ReadContext&) { ReadFloats(&d[0], N, j); }
    static void Write(const V& s, const WriteContext&, nlohmann::json& out) { WriteFloats(&s[0], N, out); }
};
template <> struct FieldTraits<glm::vec2> : VectorFieldTraits<2, glm::vec2> {};
template <> struct FieldTraits<glm::vec3> : VectorFieldTraits<3, glm::vec3> {};
template <> struct FieldTraits<glm::vec4> : VectorFieldTraits<4, glm::vec4> {};

// Rotations: [x, y, z] Euler degrees, or [x, y, z, w] quaternion.
template <> struct FieldTraits<glm::quat> {
    static const char* Name() { return "rotation"; }
    static void Copy(glm::quat& d, const glm::quat& s, const CloneMap&) { d = s; }
    static void Read(glm::quat& d, const nlohmann::json& j, ReadContext& ctx);
    static void Write(const glm::quat& s, const WriteContext&, nlohmann::json& out);
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldTraits<Color> {
    static const char* Name() { return "colour"; }
    static void Copy(Color& d, const Color& s, const CloneMap&) { d = s; }
    static void Read(Color& d, const nlohmann::json& j, ReadContext& ctx);
    static void Write(const Color& s, const WriteContext&, nlohmann::json& out);
};

// A list as the reader sees it: emptied and sized before its elements are read in place,
// so deferred references into it stay valid.
struct ListFieldAccess {
    // Existing elements are discarded, not reused, even when the size stays the same.
    void (*resize)(void* list, std::size_t size);
    std::size_t (*size)(const void* list);
    // The pointer is good until the list is next resized.
    void* (*at)(void* list, std::size_t index);
    // A function and not a reference, so the element type's table is built when a list is first
    // read or written.
    const FieldOps& (*element)();
};
void ReadList(void* list, const ListFieldAccess& access, const nlohmann::json& j, ReadContext& ctx);
void WriteList(const void* list, const ListFieldAccess& access, const WriteContext& ctx, nlohmann::json& out);

template <class T> const ListFieldAccess& ListFieldAccessFor() {
    static const ListFieldAccess access{
        [](void* l, std::size_t n) {
            auto& v = *static_cast<std::vector<T>*>(l);
            // Without the clear, resize would keep old elements, and anything an element's reader
            // leaves untouched would show its earlier value. After it each element starts
            // value-initialised, an int at 0 for example.
            v.clear();
            v.resize(n);
        },
        [](const void* l) { return static_cast<const std::vector<T>*>(l)->size(); },
        [](void* l, std::size_t i) -> void* { return &(*static_cast<std::vector<T>*>(l))[i]; },
        &FieldOpsFor<T>,
    };
    return access;
}

template <class T> struct FieldTraits<std::vector<T>> {
    static const char* Name() { return "list"; }
    // Elements are copied one by one through their own traits instead of by vector assignment.
    // Plain assignment would leave references inside the list pointing at the original tree.
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& map) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            FieldTraits<T>::Copy(d[i], s[i], map);
        }
    }
    static void Read(std::vector<T>& d, const nlohmann::json& j, ReadContext& ctx) {
        ReadList(&d, ListFieldAccessFor<T>(), j, ctx);
    }
    static void Write(const std::vector<T>& s, const WriteContext& ctx, nlohmann::json& out) {
        WriteList(&s, ListFieldAccessFor<T>(), ctx, out);
    }
};

// Picks what a reference field points at on an object: the object itself, its
// transform, or its first component of the field's type.
template <class T> T* ReferenceTargetOn(SceneObject* o) {
    // Accepting null here lets a reference that found no object pass through MakeRefOn and come
    // out empty.
    if (o == nullptr) {
        return nullptr;
    }
    // SceneObject and transforms are picked out first because they are not looked up with
    // GetComponent. A field of a type derived from Transform gets null when the object's transform
    // is of another type.
    if constexpr (std::is_same_v<T, SceneObject>) {
        return o;
    } else if constexpr (std::is_base_of_v<Transform, T>) {
        return dynamic_cast<T*>(o->GetTransform());
    } else {
        return o->GetComponent<T>();
    }
}

// Gives an empty Ref when the object is null or has nothing of type T on it. T may be an interface
// that does not derive from Object, in which case the Ref needs both the owning object and the
// interface pointer.
template <class T> Ref<T> MakeRefOn(SceneObject* o) {
    T* target = ReferenceTargetOn<T>(o);
    if (target == nullptr) {
        return {};
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        return Ref<T>(target);
    } else {
        // Interface: the component that implements it decides the lifetime.
        return Ref<T>(dynamic_cast<Object*>(target), target);
    }
}

// The path a reference or asset field names; false for null.
bool ReadReferencePath(const nlohmann::json& j, std::string& path);
bool ReadAssetPath(const nlohmann::json& j, std::string& path);
void WriteReference(const Object* target, const WriteContext& ctx, nlohmann::json& out);
void WriteAssetPath(const Asset* asset, nlohmann::json& out);

template <class T> struct FieldTraits<Ref<T>> {
    static const char* Name() { return "reference"; }
    // Points the copy at the clone of the target when the target lies in the cloned tree, and at
    // the same target otherwise. A source whose target is gone gives an empty reference.
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& map) {
        T* target = s.Get();
        if (target == nullptr) {
            d.Reset();
            return;
        }
        // The map deals in Object pointers while T may be an interface, so the owning object is
        // looked up from the handle.
        Object* owner = Object::Resolve(s.RawHandle());
        Object* mapped = map.Map(owner);
        // CloneMap returns its argument for an object outside the tree, so equality means that the
        // reference is to be kept as it is.
        if (mapped == owner) {
            d = s;
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            d = Ref<T>(dynamic_cast<T*>(mapped));
        } else {
            d = Ref<T>(mapped, dynamic_cast<T*>(mapped));
        }
    }
    // The field is emptied at once and filled only when the deferred lookup runs, since the object
    // named may not exist yet. Null content leaves it empty.
    static void Read(Ref<T>& d, const nlohmann::json& j, ReadContext& ctx) {
        d.Reset();
        std::string path;
        if (!ReadReferencePath(j, path)) {
            return;
        }
        // The callback writes through this address, so the field's owner, or the list around it,
        // must not move or be destroyed before the callback runs. It returns false when the object
        // found has no suitable target.
        Ref<T>* field = &d;
        ctx.DeferReference(path, [field](SceneObject* o) {
            *field = MakeRefOn<T>(o);
            return static_cast<bool>(*field);
        });
    }
    // For an interface reference the name comes from the object that implements it, resolved
    // through the handle.
    static void Write(const Ref<T>& s, const WriteContext& ctx, nlohmann::json& out) {
        WriteReference(Object::Resolve(s.RawHandle()), ctx, out);
    }
};

template <class T>
requires std::is_base_of_v<Asset, T>
struct FieldTraits<std::shared_ptr<T>> {
    static const char* Name() { return "asset"; }
    // Clones share the asset with the original; only the pointer is copied and the CloneMap plays
    // no part.
    static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, const CloneMap&) { d = s; }
    // The old asset is dropped first, so null content or a failed load leaves the field empty, not
    // with its previous asset.
    static void Read(std::shared_ptr<T>& d, const nlohmann::json& j, ReadContext& ctx) {
        d.reset();
        std::string path;
        if (!ReadAssetPath(j, path)) {
            return;
        }
        // The requested type goes along with the path, and the cast checks what came back. A null
        // result and an asset of another type end in the same error.
        auto asset = std::dynamic_pointer_cast<T>(ctx.LoadAsset(typeid(T), path));
        if (!asset) {
            throw FieldError("'" + path + "' is not an asset of the field's type");
        }
        d = std::move(asset);
    }
    static void Write(const std::shared_ptr<T>& s, const WriteContext&, nlohmann::json& out) {
        WriteAssetPath(s.get(), out);
    }
};

// Records are read, written and copied field by field through their own list.
using RecordReflect = void (*)(void* record, Fields& fields);
// These take untyped records, and each pointer must be to the type that reflect casts to.
void CopyRecord(void* d, const void* s, RecordReflect reflect, const CloneMap& map);
void ReadRecord(void* d, RecordReflect reflect, const nlohmann::json& j, ReadContext& ctx);
void WriteRecord(const void* s, RecordReflect reflect, const WriteContext& ctx, nlohmann::json& out);

template <ReflectedRecord T> struct FieldTraits<T> {
    static const char* Name() { return "record"; }
    // Restores the type and forwards to the record's own Reflect. As a static function it has the
    // same signature for each record type, so its address fits RecordReflect.
    static void Reflect(void* record, Fields& fields) { static_cast<T*>(record)->Reflect(fields); }
    static void Copy(T& d, const T& s, const CloneMap& map) { CopyRecord(&d, &s, &Reflect, map); }
    static void Read(T& d, const nlohmann::json& j, ReadContext& ctx) { ReadRecord(&d, &Reflect, j, ctx); }
    static void Write(const T& s, const WriteContext& ctx, nlohmann::json& out) {
        WriteRecord(&s, &Reflect, ctx, out);
    }
};

// One table exists per type, and its address serves as the type's identity: FieldList::CopyAll
// copies a pair of fields only when both point at the same table. The lambdas capture nothing,
// which is what lets them convert to plain function pointers.
template <class T> const FieldOps& FieldOpsFor() {
    static const FieldOps ops{
        FieldTraits<T>::Name(),
        [](void* d, const void* s, const CloneMap& map) {
            FieldTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), map);
        },
        [](void* d, const nlohmann::json& j, ReadContext& ctx) {
            FieldTraits<T>::Read(*static_cast<T*>(d), j, ctx);
        },
        {[](const void* s, const WriteContext& ctx, nlohmann::json& out) {
            FieldTraits<T>::Write(*static_cast<const T*>(s), ctx, out);
        }},
    };
    return ops;
}

} // namespace Platform
