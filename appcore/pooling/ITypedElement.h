#pragma once

#include <string>

namespace AppCore::Pooling {

// Declares the type name under which a template is pooled.
class ITypedElement {
public:
    virtual ~ITypedElement() = default;
    virtual std::string TypeAsString() const = 0;
};

} // namespace AppCore::Pooling
