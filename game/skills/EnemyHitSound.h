#pragma once

namespace Game {

// The sound of a skill's hit landing on an enemy, the same for every skill: a little
// quieter than full and a little off pitch each time, so a flurry of hits does not drone.
class EnemyHitSound {
public:
    static constexpr float Volume = 0.8f;
    static constexpr float MinPitch = 0.9f;
    static constexpr float MaxPitch = 1.1f;

    // Nothing without the level's sound effects or their clip.
    static void Play();
};

} // namespace Game
