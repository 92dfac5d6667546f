#pragma once

#include "game/player/BaseHealth.h"

#include <memory>
#include <string_view>

namespace Game {

class PlayerStats;

// The hero's health: every hit first rolls against the miss chance, then is softened
// by armor.
class PlayerHealth : public BaseHealth {
public:
    static constexpr std::string_view ContentName = "PlayerHealth";
    void Setup(std::shared_ptr<PlayerStats> stats);
    void TakeDamage(float value) override;

    const std::shared_ptr<PlayerStats>& Stats() const { return _stats; }

private:
    static constexpr float FullMissChance = 100;

    bool Dodges() const;

    std::shared_ptr<PlayerStats> _stats;
    bool _reportedMissingStats = false;
};

} // namespace Game
