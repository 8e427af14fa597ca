#pragma once
// Small text helpers shared by every layer. Records hold single-byte text
// (Windows-1252), blank-padded; comparisons ignore trailing blanks.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillora {

// The text without its trailing blanks (spaces only, as the record store pads).
std::string_view TrimRight(std::string_view text);

// The text cut to at most `max` bytes.
std::string Cut(std::string_view text, std::size_t max);

// ASCII case-insensitive equality and ordering (for section names, keys, labels).
bool EqualNoCase(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);
std::string UpperAscii(std::string_view text);

// The text with every line break as CR LF, as records store multi-line text:
// CR LF stays, a lone LF or a lone CR becomes CR LF.
std::string WithCrLfLineEnds(std::string_view text);

// Windows-1252 <-> UTF-8. ToCp1252 returns false (and leaves `out` unspecified)
// when the text holds a character that Windows-1252 cannot represent.
std::string Cp1252ToUtf8(std::string_view text);
// Whether every character is ASCII (reads the same in both).
bool IsAscii(std::string_view text);
bool Utf8ToCp1252(std::string_view text, std::string& out);
// The same conversion for text that must be taken whatever it holds (text
// another program stored): every character Windows-1252 has is kept, and
// each one it lacks, like each byte that is no well-formed UTF-8, becomes
// `replacement`. Returns how many were replaced.
std::size_t Utf8ToCp1252Replacing(std::string_view text, std::string& out, char replacement = '?');

}  // namespace quillora
