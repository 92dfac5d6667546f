#pragma once

namespace SmartUI {

// Names the animated elements and pages, and the operations click lists may call, for content.
class SmartUITypes {
public:
    static void Register();
};

} // namespace SmartUI
