#pragma once
// Translation of Qt's key events into the program's key codes: the desktop's
// virtual-key number of the key plus the modifier bits of KeyCode.h.

class QKeyEvent;

namespace quillora {

// The key code of `event` (with Shift/Ctrl/Alt bits), or 0 for a key that has
// no code (a lone modifier, an unknown key).
int KeyCodeOf(const QKeyEvent& event);

}  // namespace quillora
