/*
 * Ties the enemy component classes to the names content uses for them, and the settings type to
 * the function that loads it. The strings are what content refers to, so renaming a class must
 * leave its string as it is.
 */
#include "game/enemies/EnemyTypes.h"

#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyControlAI.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/EnemyOne.h"
#include "game/enemies/EnemyThree.h"
#include "game/enemies/EnemyTwo.h"
#include "platform/content/AssetLibrary.h"
#include "platform/reflect/TypeRegistry.h"

namespace Game {

void EnemyTypes::Register() {
    using Platform::TypeRegistry;
    TypeRegistry::RegisterComponent<Enemy>("Enemy");
    TypeRegistry::RegisterComponent<EnemyOne>("EnemyOne");
    TypeRegistry::RegisterComponent<EnemyTwo>("EnemyTwo");
    TypeRegistry::RegisterComponent<EnemyThree>("EnemyThree");
    TypeRegistry::RegisterComponent<EnemyControlAI>("EnemyControlAI");
    TypeRegistry::RegisterComponent<EnemiesController>("EnemiesController");
    // The loader reports a bad file by throwing, not by returning null.
    Platform::AssetLibrary::RegisterLoader<EnemyData>(&EnemyData::LoadFile);
}

} // namespace Game
