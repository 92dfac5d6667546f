#include "platform/services/PreferencesSaver.h"

#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Preferences.h"

namespace Platform {

void PreferencesSaver::Attach(SceneHost& host) {
    host.AddPhaseHook(FramePhase::EndOfFrame, [] { Preferences::Tick(Time::UnscaledTime()); });
    // After the swap, so that what the old scene's objects stored as they went is included.
    host.OnSceneLoaded.Subscribe([](Scene&) { Preferences::Flush(); });
    EventToken quit = Application::OnQuitRequested().Subscribe([] { Preferences::Flush(); });
    host.OnShutdown.Subscribe([quit] {
        Application::OnQuitRequested().Unsubscribe(quit);
        Preferences::Flush();
    });
}

} // namespace Platform
