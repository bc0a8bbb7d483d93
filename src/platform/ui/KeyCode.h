#pragma once

#include <Qt>

namespace rt {

enum KeyCode : int { KeyBack = 8, KeyTab = 9, KeyEnter = 13, KeyEscape = 27, KeyDelete = 46 };

// The runtime's key codes for a Qt key (Tab 9, Enter 13, Esc 27, letters and
// digits as their upper-case ASCII code, F1 112, ...); 0 for a key it has no code for.
int runtimeKeyCode(int qtKey);

// The runtime's key flags: 1 for Shift, 2 for Ctrl, added together.
int runtimeKeyFlags(Qt::KeyboardModifiers modifiers);

} // namespace rt
