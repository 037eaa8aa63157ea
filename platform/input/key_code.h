#pragma once
// Keys as the input code numbers them: SDL scancodes, then the mouse buttons.

namespace vr {

using KeyCode = int;
inline constexpr KeyCode kNoKey = -1;
inline constexpr KeyCode kMouseLeft = 512;
inline constexpr KeyCode kMouseRight = 513;
inline constexpr KeyCode kMouseMiddle = 514;
inline constexpr int kKeyCount = 520;

}  // namespace vr
