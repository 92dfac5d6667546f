/*
 * Loads the enemy settings from a JSON file and works out health from the power-up level. LoadFile
 * reads the text, parses it, fills the fields through Reflect and then resolves references. A
 * missing file or broken JSON throws at once, while field and reference problems gather in one
 * report and are thrown together.
 */
#include "game/enemies/EnemyData.h"

#include "platform/content/ContentReport.h"
#include "platform/content/LoadContext.h"
#include "platform/core/TextFile.h"
#include "platform/reflect/Fields.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Game {

float EnemyData::GetHealthByPowerUps(int powerUpLevel) const {
    // Linear growth: with the defaults, level 0 gives 100 and level 3 gives 100 + 20 * 3 = 160.
    return BaseEnemyHealth + EnemyHealthPerPowerUp * static_cast<float>(powerUpLevel);
}

void EnemyData::Reflect(Platform::Fields& f) {
    f("PowerUpInterval", _powerUpInterval);
    f("BaseEnemyHealth", BaseEnemyHealth);
    f("EnemyHealthPerPowerUp", EnemyHealthPerPowerUp);
    f("_enemyOne", _enemyOne);
}

std::shared_ptr<EnemyData> EnemyData::LoadFile(const std::filesystem::path& file) {
    std::optional<std::string> text = Platform::TextFile::Read(file);
    if (!text) {
        throw std::runtime_error("cannot open '" + file.string() + "'");
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        throw std::runtime_error("'" + file.string() + "' is not valid JSON");
    }
    auto data = std::make_shared<EnemyData>();
    Platform::ContentReport report(file.string());
    Platform::LoadContext context(report);
    try {
        Platform::FieldTraits<EnemyData>::Read(*data, json, context);
    } catch (const Platform::FieldError& ex) {
        // Recorded rather than rethrown, so reference problems can still join the same message.
        context.Error(ex.what());
    }
    // The template is a prefab, found once the whole file was read.
    context.ResolveReferences();
    if (!report.Ok()) {
        std::string reasons;
        for (const Platform::ContentError& error : report.Errors()) {
            reasons += (reasons.empty() ? "" : "; ") + error.reason;
        }
        throw std::runtime_error(reasons);
    }
    return data;
}

} // namespace Game
