#pragma once
// The built-in message table, kept in the program as one packed block:
// a 16-bit entry count, then per entry a 16-bit id, the severity byte, a length
// byte and the title, a length byte and the text. 16-bit values little-endian.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/ErrorEntry.h"
#include "platform/base/Status.h"

namespace quillora {

// Number of entries in the built-in block.
inline constexpr std::size_t kDefaultMessageCount = 52;

// The built-in block (static storage; valid for the whole run).
std::span<const std::uint8_t> DefaultMessageBlock();

// The status code of a block that cannot be read (the MessageBlock family).
enum class MessageBlockCode : int { Damaged = 1 };
constexpr StatusFamily FamilyOf(MessageBlockCode) { return StatusFamily::MessageBlock; }

// The block's entries in block order; a severity byte no Severity names is read
// as Severity::Fatal. Fails (Damaged, with the entry's number in the text) when
// the block ends inside an entry or has bytes after the last one.
Result<std::vector<ErrorEntry>> DecodeMessageBlock(std::span<const std::uint8_t> block);

}  // namespace quillora
