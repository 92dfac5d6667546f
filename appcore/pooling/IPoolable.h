#pragma once

#include "platform/core/Event.h"
#include <string_view>

namespace AppCore::Pooling {

class IPoolable {
public:
    static constexpr std::string_view ContentName = "IPoolable";
    virtual ~IPoolable() = default;
    virtual Platform::Event<>& OnActivatedEvent() = 0;
    virtual Platform::Event<>& OnDeactivatedEvent() = 0;
    virtual bool Return() = 0;
    virtual bool Remove() = 0;
};

} // namespace AppCore::Pooling
