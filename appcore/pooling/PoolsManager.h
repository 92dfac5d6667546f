#pragma once

#include "appcore/pooling/IPoolsManager.h"
#include "appcore/pooling/Pool.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodBinder.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace AppCore::Pooling {

// One pool per template of an authored list, reached by the template's type name.
class PoolsManager final : public Platform::Behaviour, public IPoolsManager {
public:
    static constexpr std::string_view ContentName = "PoolsManager";
    static void Bind(Platform::MethodBinder<PoolsManager>& bind);
    std::vector<std::string> AvailableTypes() const override { return _typeNames; }
    Platform::SceneObject* GetTemplate(const std::string& typeAsString) const override;
    using IPoolsManager::Get;
    Platform::SceneObject* Get(const std::string& typeAsString) override;
    bool Return(Platform::SceneObject* object) override;
    void ReturnAll() override;
    bool Remove(Platform::SceneObject* object) override;
    void RemoveAll() override;

    void Reflect(Platform::Fields& f) override;

protected:
    void Awake() override;

private:
    Pool& PoolOf(const std::string& typeAsString) const;
    // Null when the object carries no type or its type has no pool.
    Pool* PoolOfObject(Platform::SceneObject* object) const;
    void Register(Platform::SceneObject& templateObject);

    std::vector<Platform::Ref<Platform::SceneObject>> _templatesForPooling;
    int _initialCountPerType = 4;
    std::map<std::string, Platform::Ref<Pool>> _pools;
    std::vector<std::string> _typeNames; // registration order
};

} // namespace AppCore::Pooling
