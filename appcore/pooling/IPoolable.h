#pragma once

#include "platform/core/Event.h"
#include <string_view>

namespace AppCore::Pooling {

class IPoolable {
public:
    static constexpr std::string_view ContentName = "IPoolable";
    virtual ~IPoolable() = default;
    // Raised when the pool hands the object out, after it was made active.
    virtual Platform::Event<>& OnActivatedEvent() = 0;
    // Raised when the pool takes the object back, after it was made inactive.
    virtual Platform::Event<>& OnDeactivatedEvent() = 0;
    virtual bool Return() = 0;
    virtual bool Remove() = 0;
};

} // namespace AppCore::Pooling
