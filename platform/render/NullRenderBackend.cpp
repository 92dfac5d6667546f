#include "platform/render/NullRenderBackend.h"

#include "platform/render/GpuAsset.h"

namespace Platform {

NullRenderBackend::NullRenderBackend() {
    GpuAsset::AddBackend();
}
NullRenderBackend::~NullRenderBackend() {
    GpuAsset::RemoveBackend();
}

void NullRenderBackend::BeginPass(const RenderPass&) {
    // There are no GPU copies to free; only keep the queue from growing.
    GpuAsset::TakeReleased();
}

} // namespace Platform
