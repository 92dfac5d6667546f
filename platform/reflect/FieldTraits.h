#pragma once

// Usable on its own: the operations table comes first, the field visitor and
// record support at the end.
#include "platform/reflect/FieldOps.h"

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/math/Rotation.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/EnumNames.h"
#include "platform/reflect/EnumValues.h"
#include "platform/reflect/NumberRead.h"
#include "platform/reflect/PrefixedReadContext.h"
#include "platform/reflect/ReadContext.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Platform {

class Fields;

std::string JsonKind(const nlohmann::json& j);

// A plain record with its own field list (an authored struct inside a component).
template <class T>
concept ReflectedRecord = !std::is_base_of_v<Object, T> && std::is_default_constructible_v<T> &&
                          requires(T& t, Fields& f) { t.Reflect(f); };

template <class T>
    requires std::is_arithmetic_v<T>
struct FieldTraits<T> {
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
    static void Read(T& d, const nlohmann::json& j, ReadContext&) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) {
                throw FieldError("expected true or false, got " + JsonKind(j));
            }
            d = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            d = NumberRead::Integer<T>(j);
        } else {
            d = NumberRead::Float<T>(j);
        }
    }
    static nlohmann::json Write(const T& s, const WriteContext&) { return s; }
};

template <> struct FieldTraits<std::string> {
    static const char* Name() { return "string"; }
    static void Copy(std::string& d, const std::string& s, const CloneMap&) { d = s; }
    static void Read(std::string& d, const nlohmann::json& j, ReadContext&) {
        if (!j.is_string()) {
            throw FieldError("expected a string, got " + JsonKind(j));
        }
        d = j.get<std::string>();
    }
    static nlohmann::json Write(const std::string& s, const WriteContext&) { return s; }
};

template <class E>
    requires std::is_enum_v<E>
struct FieldTraits<E> {
    using U = std::underlying_type_t<E>;
    static const char* Name() { return "enumeration"; }
    static void Copy(E& d, const E& s, const CloneMap&) { d = s; }
    static void Read(E& d, const nlohmann::json& j, ReadContext&) {
        if (j.is_number()) {
            U value = NumberRead::Integer<U>(j);
            if (!EnumValues::Contains<E>(value)) {
                throw FieldError(j.dump() + " is not a value of this enumeration");
            }
            d = static_cast<E>(value);
            return;
        }
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                auto name = j.get<std::string>();
                for (auto& [value, n] : EnumNames<E>::values) {
                    if (n == name) {
                        d = value;
                        return;
                    }
                }
                throw FieldError("'" + name + "' is not a value of this enumeration");
            }
        }
        throw FieldError("expected an enumeration value, got " + JsonKind(j));
    }
    static nlohmann::json Write(const E& s, const WriteContext&) {
        if constexpr (NamedEnum<E>) {
            for (auto& [value, n] : EnumNames<E>::values) {
                if (value == s) {
                    return std::string(n);
                }
            }
        }
        return static_cast<U>(s);
    }
};

// Vectors: arrays of exactly N numbers.
template <int N, class V> struct VectorFieldTraits {
    static const char* Name() { return "vector"; }
    static void Copy(V& d, const V& s, const CloneMap&) { d = s; }
    static void Read(V& d, const nlohmann::json& j, ReadContext&) {
        if (!j.is_array() || j.size() != N) {
            throw FieldError("expected an array of " + std::to_string(N) + " numbers, got " + JsonKind(j));
        }
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) {
                throw FieldError("expected an array of " + std::to_string(N) + " numbers, got " +
                                 JsonKind(j[i]) + " at index " + std::to_string(i));
            }
        }
        // Read whole into a copy, so a bad component leaves the field as it was.
        V read = d;
        for (int i = 0; i < N; ++i) {
            try {
                read[i] = NumberRead::Float<float>(j[i]);
            } catch (const FieldError& e) {
                throw FieldError(std::string(e.what()) + " at index " + std::to_string(i));
            }
        }
        d = read;
    }
    static nlohmann::json Write(const V& s, const WriteContext&) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) {
            a.push_back(s[i]);
        }
        return a;
    }
};
template <> struct FieldTraits<glm::vec2> : VectorFieldTraits<2, glm::vec2> {};
template <> struct FieldTraits<glm::vec3> : VectorFieldTraits<3, glm::vec3> {};
template <> struct FieldTraits<glm::vec4> : VectorFieldTraits<4, glm::vec4> {};

// Rotations: [x, y, z] Euler degrees, or [x, y, z, w] quaternion.
template <> struct FieldTraits<glm::quat> {
    static const char* Name() { return "rotation"; }
    static void Copy(glm::quat& d, const glm::quat& s, const CloneMap&) { d = s; }
    static void Read(glm::quat& d, const nlohmann::json& j, ReadContext& ctx);
    static nlohmann::json Write(const glm::quat& s, const WriteContext&);
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldTraits<Color> {
    static const char* Name() { return "colour"; }
    static void Copy(Color& d, const Color& s, const CloneMap&) { d = s; }
    static void Read(Color& d, const nlohmann::json& j, ReadContext& ctx);
    static nlohmann::json Write(const Color& s, const WriteContext&);
};

template <class T> struct FieldTraits<std::vector<T>> {
    static const char* Name() { return "list"; }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& map) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            FieldTraits<T>::Copy(d[i], s[i], map);
        }
    }
    static void Read(std::vector<T>& d, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array()) {
            throw FieldError("expected an array, got " + JsonKind(j));
        }
        d.clear();
        d.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                PrefixedReadContext inside(ctx, "[" + std::to_string(i) + "]: ");
                FieldTraits<T>::Read(d[i], j[i], inside);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static nlohmann::json Write(const std::vector<T>& s, const WriteContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& v : s) {
            a.push_back(FieldTraits<T>::Write(v, ctx));
        }
        return a;
    }
};

// Picks what a reference field points at on an object: the object itself, its
// transform, or its first component of the field's type.
template <class T> T* ReferenceTargetOn(SceneObject* o) {
    if (o == nullptr) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
        return o;
    } else if constexpr (std::is_base_of_v<Transform, T>) {
        return dynamic_cast<T*>(o->GetTransform());
    } else {
        return o->GetComponent<T>();
    }
}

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

template <class T> struct FieldTraits<Ref<T>> {
    static const char* Name() { return "reference"; }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& map) {
        T* target = s.Get();
        if (target == nullptr) {
            d.Reset();
            return;
        }
        Object* owner = Object::Resolve(s.RawHandle());
        Object* mapped = map.Map(owner);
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
    static void Read(Ref<T>& d, const nlohmann::json& j, ReadContext& ctx) {
        d.Reset();
        if (j.is_null()) {
            return;
        }
        if (!j.is_string()) {
            throw FieldError("expected a reference path, got " + JsonKind(j));
        }
        Ref<T>* field = &d;
        ctx.DeferReference(j.get<std::string>(), [field](SceneObject* o) {
            *field = MakeRefOn<T>(o);
            return static_cast<bool>(*field);
        });
    }
    static nlohmann::json Write(const Ref<T>& s, const WriteContext& ctx) {
        return ctx.NameOf(Object::Resolve(s.RawHandle()));
    }
};

template <class T>
    requires std::is_base_of_v<Asset, T>
struct FieldTraits<std::shared_ptr<T>> {
    static const char* Name() { return "asset"; }
    static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, const CloneMap&) { d = s; }
    static void Read(std::shared_ptr<T>& d, const nlohmann::json& j, ReadContext& ctx) {
        d.reset();
        if (j.is_null()) {
            return;
        }
        if (!j.is_string()) {
            throw FieldError("expected an asset path, got " + JsonKind(j));
        }
        auto asset = std::dynamic_pointer_cast<T>(ctx.LoadAsset(typeid(T), j.get<std::string>()));
        if (!asset) {
            throw FieldError("'" + j.get<std::string>() + "' is not an asset of the field's type");
        }
        d = std::move(asset);
    }
    static nlohmann::json Write(const std::shared_ptr<T>& s, const WriteContext&) {
        return s ? nlohmann::json(s->AssetPath()) : nlohmann::json(nullptr);
    }
};

// Records are read and copied field by field through their own list.
template <ReflectedRecord T> struct FieldTraits<T> {
    static const char* Name() { return "record"; }
    static void Copy(T& d, const T& s, const CloneMap& map);
    static void Read(T& d, const nlohmann::json& j, ReadContext& ctx);
    static nlohmann::json Write(const T& s, const WriteContext& ctx);
};

template <class T> const FieldOps& FieldOpsFor() {
    static const FieldOps ops{
        FieldTraits<T>::Name(),
        [](void* d, const void* s, const CloneMap& map) {
            FieldTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), map);
        },
        [](void* d, const nlohmann::json& j, ReadContext& ctx) {
            FieldTraits<T>::Read(*static_cast<T*>(d), j, ctx);
        },
        [](const void* s, const WriteContext& ctx) {
            return FieldTraits<T>::Write(*static_cast<const T*>(s), ctx);
        },
    };
    return ops;
}

} // namespace Platform

#include "platform/reflect/Fields.h"
