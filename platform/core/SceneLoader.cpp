#include "platform/core/SceneLoader.h"

#include "platform/core/SceneHost.h"

#include <stdexcept>
#include <utility>

namespace Platform {

std::shared_ptr<SceneLoadOperation> SceneLoader::Prepare(const std::string& name) {
    if (_source == nullptr) {
        throw std::runtime_error("Scene '" + name + "' cannot be loaded: no scene source is set.");
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->_name = name;
    op->_prepared = _source->Prepare(name); // throws when it cannot
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::Load(const std::string& name) {
    auto op = Prepare(name);
    if (!_host.InFrame()) {
        std::string error = _host.SwapScene(name, std::move(op->_prepared));
        if (!error.empty()) {
            throw std::runtime_error(error);
        }
        op->Complete({});
        return op;
    }
    // Only one scene can follow this frame; the one asked for last wins, and the one it
    // displaces must not be left waiting for a swap that never comes.
    if (auto replaced = std::exchange(_pendingLoad, op)) {
        replaced->Complete("Scene '" + replaced->_name + "' was not loaded: a later load of '" + name +
                           "' in the same frame replaced it.");
    }
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(const std::string& name) {
    auto op = Prepare(name);
    _asyncLoads.push_back(op);
    return op;
}

void SceneLoader::RunPendingLoads() {
    if (auto op = std::move(_pendingLoad)) {
        op->Complete(_host.SwapScene(op->_name, std::move(op->_prepared)));
    }
    AdvanceAsyncLoads();
}

void SceneLoader::AdvanceAsyncLoads() {
    if (_asyncLoads.empty()) {
        return;
    }
    // Loads run one after the other, like a queue.
    auto op = _asyncLoads.front();
    op->_progress = SceneLoadOperation::ReadyProgress;
    if (op->_allowActivation) {
        _asyncLoads.erase(_asyncLoads.begin());
        op->Complete(_host.SwapScene(op->_name, std::move(op->_prepared)));
    }
}

void SceneLoader::Clear() {
    _asyncLoads.clear();
    _pendingLoad.reset();
}

} // namespace Platform
