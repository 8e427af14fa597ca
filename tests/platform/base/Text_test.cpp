#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Long fields (a memo is 5050 bytes) are searched for their padding from the
// front, doubling, and compared in blocks: the last non-blank is kept wherever
// it stands, around every doubling and block boundary, and however much blank
// lies between it and an earlier text.
TEST(TrimRight, LongFieldsKeepUpToTheirLastNonBlank) {
  const std::size_t lengths[] = {129, 130, 600, 1025, 5050};
  const std::size_t places[] = {0, 1, 7, 62, 63, 64, 65, 127, 128, 129, 255, 256, 511, 512, 513,
                                1023, 1024, 1025, 2047, 2048, 4096, 5049};
  for (std::size_t length : lengths) {
    EXPECT_EQ(TrimRight(std::string(length, ' ')).size(), 0u) << "length " << length;
    for (std::size_t last : places) {
      if (last >= length) continue;
      std::string alone(length, ' ');
      alone[last] = 'x';
      EXPECT_EQ(TrimRight(alone).size(), last + 1) << "length " << length << ", last non-blank " << last;
      std::string afterText = alone;
      afterText.replace(0, 3, "abc");
      EXPECT_EQ(TrimRight(afterText).size(), std::max<std::size_t>(last + 1, 3))
          << "length " << length << ", text then blanks then " << last;
      std::string full(length, 'y');
      full.replace(last + 1, std::string::npos, length - last - 1, ' ');
      EXPECT_EQ(TrimRight(full).size(), last + 1) << "length " << length << ", no blanks before " << last;
    }
  }
}

TEST(Cp1252ToUtf8, AsciiStaysAndEveryOtherCharacterBecomesItsUtf8) {
  const struct {
    std::string text;
    std::string utf8;
    bool ascii;
  } cases[] = {
      {"", "", true},
      {"plain text 123", "plain text 123", true},
      {"caf\xE9", "caf\xC3\xA9", false},
      {"\x80 5", "\xE2\x82\xAC 5", false},
      {"ab\x80""cd\xFC", "ab\xE2\x82\xAC""cd\xC3\xBC", false},
      {"\x81", "\xC2\x81", false},  // no character of its own: the same code point
      {std::string(40, 'a') + "\xE9", std::string(40, 'a') + "\xC3\xA9", false},
      {std::string(15, 'a') + "\xE9" + std::string(16, 'b'), std::string(15, 'a') + "\xC3\xA9" + std::string(16, 'b'), false},
      {"\xFF" + std::string(8, 'z'), "\xC3\xBF" + std::string(8, 'z'), false},
      {std::string(24, 'q'), std::string(24, 'q'), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.text), c.utf8) << "[" << c.text << "]";
    EXPECT_EQ(IsAscii(c.text), c.ascii) << "[" << c.text << "]";
    std::string back;
    EXPECT_TRUE(Utf8ToCp1252(c.utf8, back)) << "[" << c.text << "]";
    EXPECT_EQ(back, c.text);
  }
}

// Text from elsewhere keeps every character the code page has; only the
// others, and bytes that are no well-formed UTF-8, become the replacement.
TEST(Utf8ToCp1252, ReplacesOnlyWhatTheCodePageLacks) {
  const struct {
    std::string utf8;
    std::string cp1252;
    std::size_t replaced;
  } cases[] = {
      {"plain", "plain", 0},
      {"A\xC3\xBC\xF0\x9F\x98\x80", "A\xFC?", 1},                // A, u-umlaut, an emoji
      {"\xE2\x82\xAC 5 \xE2\x80\x94 \xE4\xB8\xAD", "\x80 5 \x97 ?", 1},  // euro and dash fit, a CJK sign does not
      {std::string("a\0b", 3), "a?b", 1},                                       // NUL has no place in a record
      {"\xFC" "ber", "?ber", 1},                                      // a Latin-1 byte alone
      {"x\xC3", "x?", 1},                                          // a sequence cut at the end
      {"\xC3(", "?(", 1},                                          // a lead byte without its follower
      {"\xC0\x80", "??", 2},                                       // overlong
      {"\xED\xA0\x80", "???", 3},                                  // a surrogate
      {"\xF4\x90\x80\x80", "????", 4},                              // beyond U+10FFFF
      {"\xC2\x81", "\x81", 0},                                     // the unused bytes pass through
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(Utf8ToCp1252Replacing(c.utf8, out), c.replaced) << "[" << c.utf8 << "]";
    EXPECT_EQ(out, c.cp1252) << "[" << c.utf8 << "]";
    std::string strict;
    EXPECT_EQ(Utf8ToCp1252(c.utf8, strict), c.replaced == 0) << "[" << c.utf8 << "]";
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

TEST(WithCrLfLineEnds, EveryKindOfLineEndBecomesOneCrLf) {
  struct Case {
    const char* text;
    const char* stored;
  } cases[] = {
      {"", ""},
      {"one line", "one line"},
      {"a\nb", "a\r\nb"},
      {"a\r\nb", "a\r\nb"},
      {"a\rb", "a\r\nb"},
      {"\n\n", "\r\n\r\n"},
      {"\r\r\n\n\r", "\r\n\r\n\r\n\r\n"},  // CR, CR LF, LF, CR
      {"end\r", "end\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithCrLfLineEnds(c.text), c.stored) << "[" << c.text << "]";
}

}  // namespace
}  // namespace quillora
