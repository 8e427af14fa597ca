#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quillora {
namespace {

TEST(TrimRight, RemovesTrailingBlanksOnly) {
  const struct {
    std::string text;
    std::string trimmed;
  } cases[] = {
      {"", ""},
      {" ", ""},
      {std::string(8, ' '), ""},
      {std::string(17, ' '), ""},
      {"x", "x"},
      {"abcdefgh", "abcdefgh"},
      {"abcdefghijklmnopq", "abcdefghijklmnopq"},
      {"   x", "   x"},
      {std::string(16, ' ') + "x", std::string(16, ' ') + "x"},
      {"  a b  ", "  a b"},
      // Only the space is padding: tabs, NULs and high bytes stay, even when
      // they sit inside an otherwise blank word.
      {"a\t ", "a\t"},
      {std::string("a") + '\0' + std::string(7, ' '), std::string("a") + '\0'},
      {std::string(7, ' ') + '\0' + std::string(8, ' '), std::string(7, ' ') + '\0'},
      {"\xA0" + std::string(15, ' '), "\xA0"},
      {std::string(5050 - 3, ' ').insert(0, "abc"), "abc"},
  };
  for (const auto& c : cases) {
    std::string_view got = TrimRight(c.text);
    EXPECT_EQ(got, c.trimmed) << "[" << c.text << "] length " << c.text.size();
    EXPECT_EQ(got.data(), c.text.data()) << "the result must view the same text";
  }
}

// Every length 1..17 (around the eight-byte steps) with the last non-blank at
// every position, or none: the kept length is that position plus one.
TEST(TrimRight, KeepsUpToLastNonBlankAtEveryLengthAndPosition) {
  for (std::size_t length = 1; length <= 17; ++length) {
    std::string allBlank(length, ' ');
    EXPECT_EQ(TrimRight(allBlank).size(), 0u) << "length " << length;
    for (std::size_t last = 0; last < length; ++last) {
      std::string text(length, ' ');
      text[last] = 'x';
      EXPECT_EQ(TrimRight(text).size(), last + 1) << "length " << length << ", last non-blank " << last;
      std::string full(length, 'y');
      full.replace(last + 1, std::string::npos, length - last - 1, ' ');
      EXPECT_EQ(TrimRight(full).size(), last + 1) << "length " << length << ", no blanks before " << last;
    }
  }
}

// A view into the middle of a longer text stops at its own end, not the buffer's.
TEST(TrimRight, StaysWithinTheViewItIsGiven) {
  std::string buffer = "ab" + std::string(20, ' ') + "cd";
  std::string_view middle(buffer.data() + 1, 20);  // "b" and 19 blanks
  EXPECT_EQ(TrimRight(middle), "b");
  std::string_view blanks(buffer.data() + 2, 20);
  EXPECT_EQ(TrimRight(blanks), "");
}

}  // namespace
}  // namespace quillora
