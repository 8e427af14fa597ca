#pragma once
// One entry of the error reporter's message table.

#include <string>

#include "framework/MessageId.h"
#include "framework/Severity.h"

namespace quillora {

struct ErrorEntry {
  MessageId id{};                      // unique within the table
  std::string text;                    // up to 255 characters; placeholders, "|" = line break
  std::string title;                   // up to 255 characters; the box caption
  Severity severity = Severity::None;  // how it is shown (a stored byte no Severity names reads as Fatal)
  std::string category;                // empty for every built-in message

  bool operator==(const ErrorEntry&) const = default;
};

}  // namespace quillora
