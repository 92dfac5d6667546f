#pragma once

namespace AppCore::Pooling {

// Names the pooling components and their callable methods for content.
class PoolingTypes {
public:
    static void Register();
};

} // namespace AppCore::Pooling
