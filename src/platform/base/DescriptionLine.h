#pragma once
// The words of one line of a window or report description: bare words
// (statements, names, numbers, key names) and "quoted texts", in which a
// doubled quote stands for one quote; '#' outside quotes starts a comment.

#include <string>
#include <string_view>
#include <vector>

namespace quillora {

struct DescriptionToken {
  std::string text;     // a quoted text without its quotes, "" undoubled
  bool quoted = false;  // true for a quoted text, even an empty one
};

// Appends the tokens of `line` to `out`; blanks, tabs and carriage returns
// separate them. False when a quoted text is not closed (`out` may then hold
// the tokens before it).
bool TokenizeDescriptionLine(std::string_view line, std::vector<DescriptionToken>& out);

// A whole number written in decimal or as 0x hex, with an optional leading
// minus, up to 0x7FFFFFFF in size. False, leaving `value` alone, for anything else.
bool ParseDescriptionInt(std::string_view text, int& value);

}  // namespace quillora
