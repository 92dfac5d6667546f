#pragma once

#include "appcore/pooling/IPool.h"
#include "appcore/pooling/IPoolControl.h"
#include "appcore/pooling/IPoolable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodBinder.h"
#include <string_view>

namespace AppCore::Pooling {

// Added by the pool to each clone: lets the clone return itself and tells its
// listeners when it is handed out or taken back.
class PoolableElement final : public Platform::Component, public IPoolable, public IPoolControl {
public:
    static constexpr std::string_view ContentName = "PoolableElement";
    static void Bind(Platform::MethodBinder<PoolableElement>& bind);
    IPool* Pool() const { return _pool.Get(); }
    void SetPool(Platform::Ref<IPool> pool) { _pool = pool; }

    Platform::Event<>& OnActivatedEvent() override { return _onActivatedEvent; }
    Platform::Event<>& OnDeactivatedEvent() override { return _onDeactivatedEvent; }
    void CallOnActivated() override { _onActivatedEvent.Raise(); }
    void CallOnDeactivated() override { _onDeactivatedEvent.Raise(); }

    // False when the element has no pool (it outlived it, or was added by hand).
    bool Return() override;
    bool Remove() override;

    void Reflect(Platform::Fields& f) override;

private:
    Platform::Ref<IPool> _pool;
    Platform::Event<> _onActivatedEvent;
    Platform::Event<> _onDeactivatedEvent;
};

} // namespace AppCore::Pooling
