#pragma once

#include "platform/core/Event.h"

#include <cstdint>

namespace Game {

// The hero's experience counter and level. Reaching the threshold levels up once and
// drops whatever exceeds it.
class PlayerExperiences {
public:
    // Raised by every AddExperiences, after any level-up; listeners read CurrentExperiences.
    Platform::Event<> OnExperiencesChangedEvent;
    // Raised inside AddExperiences when the threshold is reached; Level and CurrentMaxExperiences are new.
    Platform::Event<> OnLevelUpEvent;

    int32_t CurrentExperiences() const { return _currentExperiences; }
    // Experience needed for the next level.
    int32_t CurrentMaxExperiences() const { return _currentMaxExperiences; }
    // Level-ups so far.
    int32_t Level() const { return _level; }

    void AddExperiences(int32_t value);
    int32_t CalculateNextLevelExperience(int32_t currentLevel) const;

private:
    void LevelUp();

    int32_t _currentExperiences = 0;
    int32_t _currentMaxExperiences = 150;
    int32_t _level = 0;
    int32_t _baseExperiences = 150;
};

} // namespace Game
