#include "platform/base/DescriptionLine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quillora {
namespace {

using Tokens = std::vector<std::pair<std::string, bool>>;  // text, quoted

Tokens Split(std::string_view line) {
  std::vector<DescriptionToken> out;
  EXPECT_TRUE(TokenizeDescriptionLine(line, out)) << line;
  Tokens tokens;
  for (const DescriptionToken& t : out) tokens.emplace_back(t.text, t.quoted);
  return tokens;
}

TEST(DescriptionLine, SplitsWordsQuotedTextsAndComments) {
  const struct {
    const char* line;
    Tokens tokens;
  } cases[] = {
      {"", {}},
      {"  \t\r", {}},
      {"# only a comment", {}},
      {"size 200 -0x10", {{"size", false}, {"200", false}, {"-0x10", false}}},
      {"title \"Notes # and more\" # comment", {{"title", false}, {"Notes # and more", true}}},
      {"text \"say \"\"hi\"\"\"", {{"text", false}, {"say \"hi\"", true}}},
      {"label \"\"", {{"label", false}, {"", true}}},
      {"key Ctrl+F1#after", {{"key", false}, {"Ctrl+F1", false}}},
      {"a\"b\" c", {{"a\"b\"", false}, {"c", false}}},
      {"\"x\"\"\"y", {{"x\"", true}, {"y", false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.line), c.tokens) << c.line;
}

TEST(DescriptionLine, UnclosedQuoteFails) {
  for (const char* line : {"title \"Notes", "text \"ends on a doubled quote\"\"", "\""}) {
    std::vector<DescriptionToken> out;
    EXPECT_FALSE(TokenizeDescriptionLine(line, out)) << line;
  }
}

TEST(DescriptionLine, ParsesDecimalAndHexWholeNumbers) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"0", true, 0},           {"42", true, 42},          {"-7", true, -7},
      {"0x1F", true, 31},       {"0XfF", true, 255},       {"-0x10", true, -16},
      {"2147483647", true, 2147483647},                     {"0x7FFFFFFF", true, 0x7FFFFFFF},
      {"2147483648", false, 0}, {"0x80000000", false, 0}, {"", false, 0},
      {"-", false, 0},          {"0x", false, 0},          {"12a", false, 0},
      {"+5", false, 0},         {" 5", false, 0},          {"--5", false, 0},
      {"0x-5", false, 0},       {"--2147483648", false, 0}, {"auto", false, 0},
  };
  for (const auto& c : cases) {
    int value = 12345;
    EXPECT_EQ(ParseDescriptionInt(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 12345) << c.text;
  }
}

}  // namespace
}  // namespace quillora
