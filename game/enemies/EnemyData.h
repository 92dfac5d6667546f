#pragma once

#include "platform/reflect/Asset.h"

namespace Game {

// The enemy settings shared by the waves and the enemies' hits. Declared here so the
// level can hold the asset by its real type; its fields and loader come with the
// enemies, so until then no content can name one and the level's value stays empty.
class EnemyData : public Platform::Asset {};

} // namespace Game
