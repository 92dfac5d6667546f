#pragma once

namespace QuickPrototyping {

// Makes the widget library's components known to content.
class QuickPrototypingTypes {
public:
    static void Register();
};

} // namespace QuickPrototyping
