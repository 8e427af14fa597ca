#pragma once
// What a procedure is asked to do with its record when another procedure
// calls it, and how it answered: handed over through the calling thread's
// PendingRequest and LastResponse.

#include <cstdint>

namespace quillora {

enum class Request : std::uint8_t {
  None = 0,
  Insert = 1,
  Change = 2,
  Delete = 3,
  Select = 4,
  Process = 5,
  View = 6,
  Save = 7,
};
enum class Response : std::uint8_t {
  None = 0,
  Completed = 1,
  Cancelled = 2,
};

}  // namespace quillora
