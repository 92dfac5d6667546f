/*
 * Gives assets increasing ids and queues the ids of destroyed ones while a backend is registered.
 * Without a backend nobody would drain the queue, so nothing is added and the last removal empties
 * it.
 */
#include "platform/render/GpuAsset.h"

namespace Platform {

namespace {
uint64_t g_nextId = 1;
int g_backends = 0;
std::vector<uint64_t>& Released() {
    static std::vector<uint64_t> released;
    return released;
}
} // namespace

GpuAsset::GpuAsset() : _id(g_nextId++) {}

GpuAsset::~GpuAsset() {
    if (g_backends > 0) {
        Released().push_back(_id);
    }
}

void GpuAsset::AddBackend() {
    ++g_backends;
}

void GpuAsset::RemoveBackend() {
    if (--g_backends == 0) {
        Released().clear();
    }
}

std::vector<uint64_t> GpuAsset::TakeReleased() {
    std::vector<uint64_t> out;
    out.swap(Released());
    return out;
}

} // namespace Platform
