#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodBinder.h"
#include <string_view>

namespace SmartUI {

class Page_SUI;

// Hides one page and, once it is hidden, shows another. Somebody showing the hidden
// page again in the meantime abandons the switch. Meant for a button's click list.
class SwitchPage_SUI : public Platform::Behaviour {
public:
    static constexpr std::string_view ContentName = "SwitchPage_SUI";
    static void Bind(Platform::MethodBinder<SwitchPage_SUI>& bind);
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
