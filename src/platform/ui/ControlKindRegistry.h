#pragma once
// The control kinds the window builder may make. The table starts empty; at
// program start each window or report module enters the kinds its
// descriptions use, and from the first entry on a control of a kind nobody
// entered is left out of every window built (so are the controls inside it).
// Menus, menu items and separators need no entry. While the table is empty
// (a program part run without the program's start-up, such as a test of one
// window) every kind is built. Thread-safe.

#include <initializer_list>
#include <vector>

#include "platform/display/WindowView.h"

namespace quillora {

namespace ControlKindRegistry {

// Enters `kinds`; entering a kind twice is harmless.
void Enter(std::initializer_list<ControlKind> kinds);
// True when the builder makes controls of `kind` now.
bool Builds(ControlKind kind);
// True once any kind was entered.
bool Restricting();
// The kinds entered, in ControlKind order.
std::vector<ControlKind> Entered();
// Empties the table (back to building every kind).
void Clear();

}  // namespace ControlKindRegistry

}  // namespace quillora
