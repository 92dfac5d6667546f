#pragma once

namespace Platform {

// Frame phases that engine systems hook into, in the order a frame runs them.
// The host itself runs the behaviour phases between them.
enum class FramePhase { Input, Physics, Animation, Tweens, EndOfFrame, Render, Audio };

} // namespace Platform
