#pragma once

namespace AppCore::Pooling {

// Told by the pool when its clone is handed out or taken back.
class IPoolControl {
public:
    virtual ~IPoolControl() = default;
    virtual void CallOnActivated() = 0;
    virtual void CallOnDeactivated() = 0;
};

} // namespace AppCore::Pooling
