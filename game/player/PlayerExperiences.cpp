#include "game/player/PlayerExperiences.h"

namespace Game {

void PlayerExperiences::AddExperiences(int32_t value) {
    // Summed wide: a huge grant must level up, not wrap around below the threshold.
    if (static_cast<int64_t>(_currentExperiences) + value < _currentMaxExperiences) {
        _currentExperiences += value;
    } else {
        _currentExperiences = 0;
        LevelUp();
    }
    OnExperiencesChangedEvent.Raise();
}

int32_t PlayerExperiences::CalculateNextLevelExperience(int32_t currentLevel) const {
    return _baseExperiences * (currentLevel + 1);
}

void PlayerExperiences::LevelUp() {
    _currentMaxExperiences = CalculateNextLevelExperience(_level + 1);
    _level += 1;
    OnLevelUpEvent.Raise();
}

} // namespace Game
