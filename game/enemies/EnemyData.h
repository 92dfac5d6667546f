#pragma once

#include "game/enemies/EnemyCharacteristics.h"
#include "platform/reflect/Asset.h"

#include <filesystem>
#include <memory>

namespace Platform {
class Fields;
}

namespace Game {

// The enemy settings shared by the waves (template, health, power-up interval) and the
// enemies' hits (damage).
class EnemyData : public Platform::Asset {
public:
    float PowerUpInterval() const { return _powerUpInterval; }
    const EnemyCharacteristics& EnemyOne() const { return _enemyOne; }
    float BaseEnemyHealth = 100;
    float EnemyHealthPerPowerUp = 20;

    float GetHealthByPowerUps(int powerUpLevel) const;

    void Reflect(Platform::Fields& f);

    // Reads a settings file; throws std::runtime_error with every problem found.
    static std::shared_ptr<EnemyData> LoadFile(const std::filesystem::path& file);

private:
    float _powerUpInterval = 30;
    EnemyCharacteristics _enemyOne;
};

} // namespace Game
