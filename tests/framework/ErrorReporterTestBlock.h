#pragma once
// Packs a message table for a test reporter, in the built-in block's layout.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/MessageId.h"

namespace quillora::testing_support {

// A test table numbers its messages freely: message `number` of such a table.
constexpr MessageId TestId(std::uint16_t number) { return static_cast<MessageId>(number); }

struct TestMessage {
  std::uint16_t id;
  std::uint8_t severity;
  std::string title;
  std::string text;
};

inline std::vector<std::uint8_t> PackMessages(const std::vector<TestMessage>& messages) {
  std::vector<std::uint8_t> block;
  auto put16 = [&](std::size_t v) {
    block.push_back(static_cast<std::uint8_t>(v & 0xFF));
    block.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto putText = [&](const std::string& t) {
    block.push_back(static_cast<std::uint8_t>(t.size()));
    block.insert(block.end(), t.begin(), t.end());
  };
  put16(messages.size());
  for (const TestMessage& m : messages) {
    put16(m.id);
    block.push_back(m.severity);
    putText(m.title);
    putText(m.text);
  }
  return block;
}

}  // namespace quillora::testing_support
