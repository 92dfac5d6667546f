#pragma once

namespace Platform {

// Start-up entry point of the interface module: names its component types (with
// RectTransform as a transform type for content) and the methods authored callback
// lists may call.
class UiTypes {
public:
    static void Register();
};

} // namespace Platform
