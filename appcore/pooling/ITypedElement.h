#pragma once

#include <string>
#include <string_view>

namespace AppCore::Pooling {

// Declares the type name under which a template is pooled.
class ITypedElement {
public:
    static constexpr std::string_view ContentName = "ITypedElement";
    virtual ~ITypedElement() = default;
    virtual std::string TypeAsString() const = 0;
};

} // namespace AppCore::Pooling
