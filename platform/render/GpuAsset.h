#pragma once

#include "platform/reflect/Asset.h"

#include <cstdint>
#include <vector>

namespace Platform {

// An asset a graphics backend mirrors on the GPU. The backend keys its copy by Id()
// and refreshes it when Version() moves; when the asset dies its id is queued so the
// backend can free the copy on its own thread of control, with its context current.
class GpuAsset : public Asset {
public:
    GpuAsset();
    ~GpuAsset() override;
    GpuAsset(const GpuAsset&) = delete;
    GpuAsset& operator=(const GpuAsset&) = delete;

    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }

    // Backends call these: while at least one is alive, released ids are kept for it.
    static void AddBackend();
    static void RemoveBackend();
    static std::vector<uint64_t> TakeReleased();

protected:
    void MarkChanged() { ++_version; }

private:
    uint64_t _id;
    uint64_t _version = 1;
};

} // namespace Platform
