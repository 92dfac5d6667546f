/*
 * Ends a load: stores the outcome first, so listeners see its final state.
 */
#include "platform/core/SceneLoadOperation.h"

#include <utility>

namespace Platform {

void SceneLoadOperation::Complete(std::string error) {
    _error = std::move(error);
    _done = true;
    if (_error.empty()) {
        _progress = 1.0f;
    }
    OnCompleted.Raise(*this);
}

} // namespace Platform
