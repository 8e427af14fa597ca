#pragma once
// Reads a window description text (format: resources/windows/README.md).

#include <string_view>

#include "platform/base/Status.h"
#include "platform/ui/WindowDescription.h"

namespace quillora {

// The description in `text`, named `name`; an error (DescriptionCode::Bad)
// naming the description, the line and the fault for anything it cannot read:
// an unknown statement, control kind or property, a bad number, a missing
// value, a duplicate control number or a parent that is not declared before its
// contents. Checks of icons and pictures are WindowBuilder's.
Result<WindowDescription> ParseWindowDescription(std::string_view text, std::string_view name);

// A key written as a number ("0x7B", "123") or as "[Shift+][Ctrl+][Alt+]Key"
// (Key: A-Z, 0-9, F1-F12, Enter, Esc, Tab, Delete, Home, End, PgUp, PgDn, Up,
// Down, Quote); -1 when it is neither.
int ParseKeyCode(std::string_view text);

// Status code of a window description that cannot be used (the Description
// family).
enum class DescriptionCode : int { Bad = 7001 };
constexpr StatusFamily FamilyOf(DescriptionCode) { return StatusFamily::Description; }

}  // namespace quillora
