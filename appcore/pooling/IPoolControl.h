#pragma once

#include <string_view>

namespace AppCore::Pooling {

// Told by the pool when its clone is handed out or taken back.
class IPoolControl {
public:
    static constexpr std::string_view ContentName = "IPoolControl";
    virtual ~IPoolControl() = default;
    virtual void CallOnActivated() = 0;
    virtual void CallOnDeactivated() = 0;
};

} // namespace AppCore::Pooling
