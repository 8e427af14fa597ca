#pragma once
// Severity codes: what a handler, a framework operation or a raised message
// returns, and the byte stored with each numbered message.

namespace quillora {

inline constexpr int SeverityNone = 0;     // carry on
inline constexpr int SeverityUser = 1;     // a Yes/No question
inline constexpr int SeverityProgram = 2;  // shown like SeverityFatal
inline constexpr int SeverityFatal = 3;    // ends a window's loop; a fatal message ends the program
inline constexpr int SeverityCancel = 4;   // a Yes/No question; "no" for a question
inline constexpr int SeverityNotify = 5;   // skips the rest of the current event

}  // namespace quillora
