#include "framework/KeyScale.h"

#include <gtest/gtest.h>

namespace quillora {
namespace {

KeyScale Letters() {
  KeyScale s;
  s.KeyScaleInit(KeyScaleUpper);
  return s;
}

TEST(KeyScale, InitBuildsTheCharacterSetInCodeOrder) {
  struct Case {
    std::uint8_t classes;
    std::string first, last;
    std::size_t size;
  } cases[] = {
      {KeyScaleUpper, "A", "Z", 26},
      {KeyScaleUpper | KeyScaleDigits, "0", "Z", 36},
      {KeyScaleUpper | KeyScaleLower, "A", "z", 52},
      {KeyScaleDigits, "0", "9", 10},
  };
  for (const Case& c : cases) {
    KeyScale s;
    s.KeyScaleInit(c.classes);
    EXPECT_EQ(s.SortCharacters().size(), c.size) << int(c.classes);
    EXPECT_EQ(s.SortCharacters().substr(0, 1), c.first);
    EXPECT_EQ(s.SortCharacters().substr(s.SortCharacters().size() - 1), c.last);
    EXPECT_EQ(s.StepKeyLength(), 4);
    EXPECT_TRUE(s.KeyScaleIsCharacterSet());
  }
}

TEST(KeyScale, LimitsAppleAprilShareRootAndPadTheStepKeys) {
  KeyScale s = Letters();
  s.KeyScaleSetLimit("APPLE", "APRIL   ");
  EXPECT_EQ(s.Root(), "AP");
  EXPECT_EQ(s.StepKeys().front(), "PLEA");
  // The last entry lies one step below RILZ, never beyond it.
  EXPECT_LE(s.StepKeys().back(), "RILZ");
  EXPECT_GT(s.StepKeys().back(), "RH");
  for (std::size_t k = 1; k < s.StepKeys().size(); ++k) EXPECT_LT(s.StepKeys()[k - 1], s.StepKeys()[k]) << k;

  int p = s.KeyScaleGetPercent("APQ");
  EXPECT_GT(p, 1);
  EXPECT_LT(p, 100);
  EXPECT_EQ(s.StepKeys()[p - 1][0], 'P');  // the last entry counted begins with P
  EXPECT_EQ(s.StepKeys()[p][0], 'Q');      // the first one above begins with Q
  EXPECT_EQ(s.KeyScaleGetPercent("APPLE"), 1);
  EXPECT_EQ(s.KeyScaleGetPercent("APRIL"), 100);
  EXPECT_EQ(s.KeyScaleGetPercent("apq"), p);  // letters count in capitals
}

TEST(KeyScale, EqualLimitsPutTheWholeRangeAfterTheRoot) {
  KeyScale s;
  s.KeyScaleInit(KeyScaleUpper | KeyScaleDigits);
  s.KeyScaleSetLimit("Y", "Y");
  EXPECT_EQ(s.Root(), "Y");
  EXPECT_EQ(s.StepKeys().front(), "0000");
  EXPECT_EQ(s.KeyScaleGetPercent("Y"), 1);
}

TEST(KeyScale, LimitsWithDifferentFirstCharactersHaveNoRoot) {
  KeyScale s = Letters();
  s.KeyScaleSetLimit("BANANA", "MANGO");
  EXPECT_EQ(s.Root(), "");
  EXPECT_EQ(s.StepKeys().front(), "BANA");
  EXPECT_EQ(s.KeyScaleGetPercent(" BLANK FIRST"), 1);  // a blank sorts before every entry
  EXPECT_EQ(s.KeyScaleGetPercent("ZEBRA"), 100);
  EXPECT_EQ(s.KeyScaleGetPercent("7UP"), 1);  // a digit is not in a letters-only set
}

TEST(KeyScale, ValueAtPositionRoundTripsThroughPercent) {
  KeyScale s = Letters();
  s.KeyScaleSetLimit("AARDVARK", "ZYMURGY");
  EXPECT_EQ(s.KeyScaleGetValue(0), s.KeyScaleGetValue(1));
  EXPECT_EQ(s.KeyScaleGetValue(1), "AARD");
  for (int p = 1; p <= 100; ++p) EXPECT_EQ(s.KeyScaleGetPercent(s.KeyScaleGetValue(p)), p) << p;
  // The middle lies near the middle of the alphabet.
  std::string middle = s.KeyScaleGetValue(50);
  EXPECT_GE(middle[0], 'L');
  EXPECT_LE(middle[0], 'N');
}

TEST(KeyScale, AnswersBeforeLimitsAndAfterKillAreHarmless) {
  KeyScale s = Letters();
  EXPECT_EQ(s.KeyScaleGetPercent("ANY"), 1);
  EXPECT_EQ(s.KeyScaleGetValue(50), "");
  s.KeyScaleSetLimit("A", "Z");
  s.KeyScaleKill();
  EXPECT_TRUE(s.SortCharacters().empty());
  EXPECT_EQ(s.KeyScaleGetValue(50), "");
  s.KeyScaleSetLimit("A", "Z");  // no character set any more: ignored
  EXPECT_EQ(s.KeyScaleGetPercent("M"), 1);
}

}  // namespace
}  // namespace quillora
