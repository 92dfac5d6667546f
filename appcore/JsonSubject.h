#pragma once

#include "platform/reflect/Fields.h"

#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>
#include <utility>

namespace AppCore {

// Types the platform's reflection can read and write: records with a Reflect
// function, numbers, strings, enumerations, vectors of those.
template <class T>
concept ReflectedJson = requires {
    Platform::FieldTraits<T>::Name();
};

// Types the JSON library converts itself (to_json/from_json, standard containers).
template <class T>
concept LibraryJson = requires(nlohmann::json& j, const nlohmann::json& cj, const T& value, T& target) {
    nlohmann::adl_serializer<T>::to_json(j, value);
    nlohmann::adl_serializer<T>::from_json(cj, target);
};

// A value handed to a JSON client, with whatever each back end needs to convert
// its type, so clients can be swapped by configuration without templates.
struct JsonSubject {
    const std::type_info* type = nullptr;
    const void* value = nullptr; // to write
    void* target = nullptr;      // to read into
    const Platform::FieldOps* reflected = nullptr;
    nlohmann::json (*toLibrary)(const void* value) = nullptr;
    void (*fromLibrary)(const nlohmann::json& json, void* target) = nullptr;

    std::string TypeName() const;

    template <class T> static JsonSubject Of(const T& value) {
        JsonSubject s = For<T>();
        s.value = &value;
        return s;
    }
    template <class T> static JsonSubject Into(T& target) {
        JsonSubject s = For<T>();
        s.target = &target;
        return s;
    }

private:
    template <class T> static JsonSubject For() {
        static_assert(ReflectedJson<T> || LibraryJson<T>,
                      "the type needs a Reflect function or to_json/from_json to be turned into JSON");
        JsonSubject s;
        s.type = &typeid(T);
        if constexpr (ReflectedJson<T>) {
            s.reflected = &Platform::FieldOpsFor<T>();
        }
        if constexpr (LibraryJson<T>) {
            s.toLibrary = [](const void* v) {
                nlohmann::json j;
                nlohmann::adl_serializer<T>::to_json(j, *static_cast<const T*>(v));
                return j;
            };
            s.fromLibrary = [](const nlohmann::json& j, void* t) {
                nlohmann::adl_serializer<T>::from_json(j, *static_cast<T*>(t));
            };
        }
        return s;
    }
};

} // namespace AppCore
