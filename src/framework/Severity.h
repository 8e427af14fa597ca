#pragma once
// Severity codes: what a handler, a framework operation or a raised message
// returns. The byte stored with each numbered message holds the same values.

#include <cstdint>

namespace quillora {

enum class Severity : std::uint8_t {
  None = 0,     // carry on
  User = 1,     // a Yes/No question
  Program = 2,  // shown like Fatal
  Fatal = 3,    // ends a window's loop; a fatal message ends the program
  Cancel = 4,   // a Yes/No question; "no" for a question
  Notify = 5,   // skips the rest of the current event
};

}  // namespace quillora
