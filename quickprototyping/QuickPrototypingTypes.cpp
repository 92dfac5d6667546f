/*
 * Hands the library's component types to the platform's type registry in one call. Concrete
 * components and the abstract bases they share go through separate registrations.
 */
#include "quickprototyping/QuickPrototypingTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "quickprototyping/BaseAnimationTrigger.h"
#include "quickprototyping/ButtonAnimationTrigger.h"
#include "quickprototyping/ImageToggle.h"
#include "quickprototyping/MusicToggle.h"
#include "quickprototyping/OpenURLButton.h"
#include "quickprototyping/QuitButton.h"
#include "quickprototyping/RotateAnimation.h"
#include "quickprototyping/ScaleUpDownAnimation.h"
#include "quickprototyping/SfxButton.h"
#include "quickprototyping/SfxToggle.h"
#include "quickprototyping/ShadowLocker.h"
#include "quickprototyping/SimpleSettingsButton.h"
#include "quickprototyping/SoundToggle.h"
#include "quickprototyping/SwitchSceneButton.h"
#include "quickprototyping/ToggleAnimationTrigger.h"
#include "quickprototyping/VibrationToggle.h"
#include "quickprototyping/VibroButton.h"
#include "quickprototyping/VibroToggle.h"

namespace QuickPrototyping {

void QuickPrototypingTypes::Register() {
    using namespace UI;
    // A new component has to be added to this list as well as included above. ShadowLocker is
    // written with Utils because it sits one namespace deeper than the using directive reaches.
    Platform::TypeRegistry::Register<
        RotateAnimation, ScaleUpDownAnimation, ButtonAnimationTrigger, ToggleAnimationTrigger, OpenURLButton,
        QuitButton, SfxButton, SwitchSceneButton, VibroButton, SimpleSettingsButton, ImageToggle, MusicToggle,
        SoundToggle, VibrationToggle, SfxToggle, VibroToggle, Utils::ShadowLocker>();
    // These are bases for other components, not something an object carries by itself.
    Platform::TypeRegistry::RegisterAbstract<UIAnimation, UITweenAnimation, BaseAnimationTrigger>();
}

} // namespace QuickPrototyping
