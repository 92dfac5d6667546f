#pragma once

#include "appcore/JsonSubject.h"

#include <string>

namespace AppCore {

// Objects to JSON text and back. Both operations throw JsonError when the text does
// not fit the type or the back end cannot convert the type.
class IJsonConverter {
public:
    virtual ~IJsonConverter() = default;

    template <class T> std::string Serialize(const T& obj) { return SerializeSubject(JsonSubject::Of(obj)); }
    template <class T> T Deserialize(const std::string& json) {
        T value{};
        DeserializeSubject(json, JsonSubject::Into(value));
        return value;
    }

    virtual std::string SerializeSubject(const JsonSubject& subject) = 0;
    virtual void DeserializeSubject(const std::string& json, const JsonSubject& subject) = 0;
};

} // namespace AppCore
