#pragma once
// Status codes of the expression module (the Expression family). The status
// text says what was wrong and where (1-based character position in the text).

#include "platform/base/Status.h"

namespace quillora {

enum class ExprCode : int {
  Syntax = 1,       // the text does not follow the grammar (or nests too deeply)
  UnknownName = 2,  // a name the names scope does not know
};
constexpr StatusFamily FamilyOf(ExprCode) { return StatusFamily::Expression; }

// Deepest nesting of parentheses, calls and prefix operators a text may use;
// keeps parsing and evaluation off the end of a thread's stack.
inline constexpr int kExprMaxDepth = 100;

}  // namespace quillora
