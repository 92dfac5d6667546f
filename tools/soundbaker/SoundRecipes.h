#pragma once

#include "tools/soundbaker/SampleBuffer.h"

#include <string>
#include <vector>

namespace SoundBaker {

// The game's sound effects, each a few lines of synthesis.
class SoundRecipes {
public:
    static constexpr int Rate = 44100;

    struct Recipe {
        std::string file; // relative to the output folder
        SampleBuffer (*make)();
    };
    // Every sound the baker writes, the music included.
    static const std::vector<Recipe>& All();

    static SampleBuffer Click();
    static SampleBuffer Lose();
    static SampleBuffer Heal();
    static SampleBuffer Experience();
    static SampleBuffer Explosion();
    static SampleBuffer EnemyHit();
    static SampleBuffer Panel();
    static SampleBuffer Throw();
    static SampleBuffer Beam();
};

} // namespace SoundBaker
