#pragma once

namespace Game {

// The parameters the game drives on an enemy's animator; the baked enemy set reads them.
namespace EnemyAnimation {
inline constexpr const char* Run = "Run";
inline constexpr const char* Idle = "Idle";
inline constexpr const char* Punch = "Punch";
inline constexpr const char* PunchAnim = "PunchAnim";
inline constexpr const char* Die = "Die";
inline constexpr const char* DeathAnim = "DeathAnim";
inline constexpr const char* Victory = "Victory";
inline constexpr const char* VictoryAnim = "VictoryAnim";
// Punches, deaths and victories each come in this many variants, drawn afresh each time.
inline constexpr int Variants = 3;

// A variant index, as the set's blend trees read it.
float DrawVariant();
} // namespace EnemyAnimation

} // namespace Game
