#pragma once
// One entry of the error reporter's message table.

#include <cstdint>
#include <string>

namespace quillora {

struct ErrorEntry {
  std::int32_t ID = 0;        // unique within the table
  std::string MESSAGE;        // up to 255 characters; placeholders, "|" = line break
  std::string TITLE;          // up to 255 characters; the box caption
  std::uint8_t FATALITY = 0;  // severity code (Severity.h); other values act as fatal
  std::string CATEGORY;       // empty for every built-in message

  bool operator==(const ErrorEntry&) const = default;
};

}  // namespace quillora
