#pragma once

namespace AppCore {

// Names the framework's components, settings types and callable methods for content.
class AppCoreTypes {
public:
    static void Register();
};

} // namespace AppCore
