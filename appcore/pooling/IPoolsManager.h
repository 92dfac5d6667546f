#pragma once

#include "platform/core/SceneObject.h"
#include "platform/reflect/EnumNames.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace AppCore::Pooling {

// Clones served by the type name their template declares.
class IPoolsManager {
public:
    static constexpr std::string_view ContentName = "IPoolsManager";
    virtual ~IPoolsManager() = default;

    virtual std::vector<std::string> AvailableTypes() const = 0;
    // These throw std::out_of_range for a type name that has no pool.
    virtual Platform::SceneObject* GetTemplate(const std::string& typeAsString) const = 0;
    virtual Platform::SceneObject* Get(const std::string& typeAsString) = 0;
    template <class T> T* Get(const std::string& typeAsString) {
        Platform::SceneObject* object = Get(typeAsString);
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <class T, class TType> T* Get(const TType& type) { return Get<T>(TypeName(type)); }

    // False on any failure: no typed element, unknown type, not handed out by that pool.
    virtual bool Return(Platform::SceneObject* object) = 0;
    virtual void ReturnAll() = 0;
    virtual bool Remove(Platform::SceneObject* object) = 0;
    virtual void RemoveAll() = 0;

    template <class TType> static std::string TypeName(const TType& type) {
        if constexpr (std::is_enum_v<TType>) {
            if constexpr (Platform::NamedEnum<TType>) {
                for (auto& [value, name] : Platform::EnumNames<TType>::values) {
                    if (value == type) {
                        return std::string(name);
                    }
                }
            }
            return std::to_string(static_cast<std::underlying_type_t<TType>>(type));
        } else if constexpr (std::is_arithmetic_v<TType>) {
            return std::to_string(type);
        } else {
            return std::string(type);
        }
    }
};

} // namespace AppCore::Pooling
