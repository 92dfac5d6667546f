/*
 * Queues agents at either end; of two waiting urgent requests, the later is served first.
 */
#include "platform/navigation/NavPathQueue.h"

namespace Platform {

void NavPathQueue::Push(ObjectHandle agent, bool urgent) {
    if (urgent) {
        _waiting.push_front(agent);
    } else {
        _waiting.push_back(agent);
    }
}

} // namespace Platform
