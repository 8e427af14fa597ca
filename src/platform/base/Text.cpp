#include "platform/base/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quillora {

namespace {
// Whether text[0, n) is all blanks, compared a block at a time.
bool AllBlanks(const char* text, std::size_t n) {
  constexpr std::size_t kBlock = 512;
  static const std::string blanks(kBlock, ' ');
  for (; n > kBlock; text += kBlock, n -= kBlock)
    if (std::memcmp(text, blanks.data(), kBlock) != 0) return false;
  return std::memcmp(text, blanks.data(), n) == 0;
}
}  // namespace

std::string_view TrimRight(std::string_view text) {
  const char* data = text.data();
  std::size_t end = text.size();
  // Long memo fields hold mostly padding after a short text: find, doubling
  // from the front, a place after which all is blank, so that the padding is
  // compared in blocks rather than walked back over.
  if (end > 128) {
    std::size_t from = 64;
    while (from < end && !AllBlanks(data + from, end - from)) from *= 2;
    if (from < end) end = from;
  }
  // Then eight bytes at a time (a word of blanks reads the same in either
  // byte order), and byte by byte.
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
  while (end >= 8) {
    std::uint64_t word;
    std::memcpy(&word, data + end - 8, sizeof word);
    if (word != kEightBlanks) break;
    end -= 8;
  }
  while (end > 0 && data[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::string Cut(std::string_view text, std::size_t max) {
  return std::string(text.substr(0, std::min(max, text.size())));
}

static char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

int CompareNoCase(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(LowerAscii(a[i]));
    unsigned char y = static_cast<unsigned char>(LowerAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string WithCrLfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

// Code points of bytes 0x80..0x9F in Windows-1252; 0 marks the five unused bytes.
static constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

static void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

bool IsAscii(std::string_view text) {
  // Eight bytes at a time: a byte of 0x80 or more has its high bit set.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if (word & kHighBits) return false;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::size_t ascii = 0;
  while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
  if (ascii == text.size()) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  out.append(text.substr(0, ascii));
  for (unsigned char c : text.substr(ascii)) {
    char32_t cp = c;
    if (c >= 0x80 && c <= 0x9F) cp = kHigh[c - 0x80] ? kHigh[c - 0x80] : c;
    AppendUtf8(out, cp);
  }
  return out;
}

namespace {

// The Windows-1252 byte of a code point; -1 when the code page has none.
int Cp1252Byte(char32_t cp) {
  if (cp == 0) return -1;
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  const auto it = std::find(kHigh.begin(), kHigh.end(), cp);
  if (it != kHigh.end()) return 0x80 + static_cast<int>(it - kHigh.begin());
  // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D pass through as the C1 code points.
  if (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D) return static_cast<int>(cp);
  return -1;
}

// Decodes the character at text[i]: its code point and length. A byte that
// does not start a well-formed sequence (a stray continuation byte, a cut or
// overlong sequence, a surrogate, a code point beyond U+10FFFF) decodes as
// itself with length 1 and `valid` false.
char32_t DecodeUtf8(std::string_view text, std::size_t i, std::size_t& length, bool& valid) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  length = 1;
  valid = true;
  if (c < 0x80) return c;
  char32_t cp;
  std::size_t extra;
  char32_t least;
  if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; least = 0x80; }
  else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; least = 0x800; }
  else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; least = 0x10000; }
  else { valid = false; return c; }
  if (i + 1 + extra > text.size()) { valid = false; return c; }
  for (std::size_t k = 1; k <= extra; ++k) {
    const unsigned char cc = static_cast<unsigned char>(text[i + k]);
    if ((cc & 0xC0) != 0x80) { valid = false; return c; }
    cp = (cp << 6) | (cc & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { valid = false; return c; }
  length = 1 + extra;
  return cp;
}

}  // namespace

bool Utf8ToCp1252(std::string_view text, std::string& out) {
  return Utf8ToCp1252Replacing(text, out, '?') == 0;
}

std::size_t Utf8ToCp1252Replacing(std::string_view text, std::string& out, char replacement) {
  out.clear();
  out.reserve(text.size());
  std::size_t replaced = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length;
    bool valid;
    const char32_t cp = DecodeUtf8(text, i, length, valid);
    i += length;
    const int byte = valid ? Cp1252Byte(cp) : -1;
    if (byte < 0) {
      out += replacement;
      ++replaced;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return replaced;
}

}  // namespace quillora
