#pragma once

#include <cstdint>

namespace Platform {

enum class CharacterTier : uint8_t { Full, Reduced, Picture };

// How one character is drawn this frame. Characters are visited nearest first, so the
// budget goes to the ones that show their detail:
// - full parts while the frame has triangles left and the character is large on screen
//   (or has nothing coarser);
// - its reduced parts while it is small on screen, or once the budget is spent while it
//   is too near to be a picture;
// - a picture once the budget is spent and it is past the pictures' nearest distance.
// The size threshold has a band around it: a character is only moved across it once it
// is clearly on the other side, so one hovering at the threshold does not flicker.
class CharacterDetail {
public:
    static constexpr float Band = 0.1f;

    struct Situation {
        float distance = 0;      // metres from the camera
        float pixels = 0;        // projected diameter
        float minDistance = 0;   // nearer than this, never a picture
        float reducedPixels = 0; // smaller than this, reduced parts
        bool hasReduced = false;
        bool budgetLeft = true;
        CharacterTier previous = CharacterTier::Full;
    };
    static CharacterTier Choose(const Situation& s);
};

} // namespace Platform
