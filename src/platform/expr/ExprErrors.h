#pragma once
// Status codes of the expression module. The status text says what was wrong
// and where (1-based character position in the text).

namespace quillora {

// The text does not follow the grammar (or nests too deeply).
inline constexpr int kExprSyntax = 1;
// A name the names scope does not know.
inline constexpr int kExprUnknownName = 2;

// Deepest nesting of parentheses, calls and prefix operators a text may use;
// keeps parsing and evaluation off the end of a thread's stack.
inline constexpr int kExprMaxDepth = 100;

}  // namespace quillora
