#pragma once

#include "platform/core/SceneLoadOperation.h"
#include "platform/core/SceneSource.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class SceneHost;

// Decides when a requested scene replaces the active one; the host does the swap.
// Both kinds of load throw when the scene cannot be prepared (no source, an unknown
// name, unreadable content); every later failure ends the returned operation failed
// instead. A synchronous load swaps at the end of the current frame (at once outside
// a frame), so no code that is running loses its objects under it, and its operation
// ends with that swap. Outside a frame a failure while the objects are created throws
// too (the scene is swapped in part by then); inside a frame it fails the operation,
// as does a later synchronous load in the same frame, which replaces it.
class SceneLoader {
public:
    explicit SceneLoader(SceneHost& host) : _host(host) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    void SetSource(SceneSource* source) { _source = source; }
    SceneSource* Source() const { return _source; }

    std::shared_ptr<SceneLoadOperation> Load(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadAsync(const std::string& name);

    // The frame's point for swapping scenes: the pending synchronous load, then the
    // first asynchronous one if it may activate.
    void RunPendingLoads();

    // Drops every load without ending it: the host is being torn down.
    void Clear();

private:
    std::shared_ptr<SceneLoadOperation> Prepare(const std::string& name);
    void AdvanceAsyncLoads();

    SceneHost& _host;
    SceneSource* _source = nullptr;
    std::shared_ptr<SceneLoadOperation> _pendingLoad; // a synchronous load waiting for the frame's end
    std::vector<std::shared_ptr<SceneLoadOperation>> _asyncLoads;
};

} // namespace Platform
