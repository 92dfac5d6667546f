#pragma once

namespace Platform {

// How often the crowd moves an agent, from the player's point of view.
enum class NavRate {
    Near,       // every frame
    FarInSight, // every farInterval-th frame, gliding in between
    FarHidden,  // every hiddenInterval-th frame, standing in between
};

} // namespace Platform
