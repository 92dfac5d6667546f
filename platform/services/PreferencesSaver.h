#pragma once

namespace Platform {

class SceneHost;

// Ties the preferences store's writes to a running scene host: pending changes are
// written a few times a second from the end of the frame, and always when a scene
// has been swapped in, when quitting is requested and when the host shuts down.
class PreferencesSaver {
public:
    static void Attach(SceneHost& host);
};

} // namespace Platform
