#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace SmartUI {

class Page_SUI;

// Hides one page and, once it is hidden, shows another. Somebody showing the hidden
// page again in the meantime abandons the switch. Meant for a button's click list.
class SwitchPage_SUI : public Platform::Behaviour {
public:
    void ChangePages();

    bool IsChanging() const { return _isChanging; }

    void Reflect(Platform::Fields& f) override;

protected:
    void OnDisable() override;

private:
    Platform::Routine Changing();

    Platform::Ref<Page_SUI> _showPage;
    Platform::Ref<Page_SUI> _hidePage;
    bool _isChanging = false;
};

} // namespace SmartUI
