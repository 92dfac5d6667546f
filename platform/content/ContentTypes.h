#pragma once

namespace Platform {

// Names the scene host's own types for content: the transform, and the scene
// object operations that authored callback lists may call ("SetActive").
class ContentTypes {
public:
    static void Register();
};

} // namespace Platform
