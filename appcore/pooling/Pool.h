#pragma once

#include "appcore/pooling/IPool.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodBinder.h"

#include <string>
#include <string_view>
#include <vector>

namespace AppCore::Pooling {

// Reusable clones of one template, kept as inactive children and handed out by
// activating them; the most recently returned clone goes out first.
class Pool final : public Platform::Behaviour, public IPool {
public:
    static constexpr std::string_view ContentName = "Pool";
    static void Bind(Platform::MethodBinder<Pool>& bind);
    // The most clones authored content may ask for up front. Pools hold at most a few
    // hundred clones in play; every clone is a whole object tree made while the level
    // loads, so a count far past this is a typing slip that would exhaust memory.
    static constexpr int MaxInitialCount = 10000;

    static Pool* Create(Platform::SceneObject* templateObject, int initialCount,
                        const std::string& gameObjectName);

    Platform::SceneObject* Template() const { return _template.Get(); }

    using IPool::Get;
    Platform::SceneObject* Get() override;
    bool Return(Platform::SceneObject* object) override;
    void ReturnAll() override;
    bool Remove(Platform::SceneObject* object) override;
    void RemoveAll() override;

    int CountAll() const { return static_cast<int>(_allItemsList.size()); }
    int CountActive() const { return static_cast<int>(_activeItemsList.size()); }
    int CountInactive() const { return static_cast<int>(_inactiveItemsList.size()); }

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    Platform::SceneObject* MakeClone(bool active);
    void MakeInitialClones();
    void DropDestroyedIdleTail();
    static bool Erase(std::vector<Platform::Ref<Platform::SceneObject>>& list,
                      const Platform::SceneObject* object);

    Platform::Ref<Platform::SceneObject> _template;
    int _initialCount = 0;
    std::vector<Platform::Ref<Platform::SceneObject>> _allItemsList;
    std::vector<Platform::Ref<Platform::SceneObject>> _activeItemsList;
    std::vector<Platform::Ref<Platform::SceneObject>> _inactiveItemsList;
};

} // namespace AppCore::Pooling
