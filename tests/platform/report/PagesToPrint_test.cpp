// The "Pages to Print" text: which pages of a six-page report it lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/report/PagesToPrint.h"

namespace quillora {
namespace {

TEST(PagesToPrintTest, ListsThePagesOfItsNumbersAndRanges) {
  struct Case {
    std::string text;
    std::vector<int> listed;  // of pages 1..6
  };
  const Case cases[] = {
      {"1-6", {1, 2, 3, 4, 5, 6}},
      {"2,4-5", {2, 4, 5}},
      {"5-4", {}},            // a range backwards lists nothing
      {"0-3", {}},            // a range from 0 lists nothing
      {"", {}},
      {"3", {3}},
      {"3-3", {3}},
      {"6,1", {1, 6}},
      {" 2 , 4 - 5 ", {2, 4, 5}},  // blanks around numbers
      {"2,,5", {2, 5}},           // an empty item lists nothing, the rest still count
      {"x,2-y,-3,4-", {}},        // items of other forms list nothing
      {"5-99", {5, 6}},
      {"7-9,0", {}},
      {"1-2-3", {}},
  };
  for (const Case& c : cases) {
    std::vector<int> listed;
    for (int page = 1; page <= 6; ++page)
      if (PagesListed(c.text, page)) listed.push_back(page);
    EXPECT_EQ(listed, c.listed) << "\"" << c.text << "\"";
  }
}

TEST(PagesToPrintTest, EveryPageTextListsEachPage) {
  EXPECT_EQ(AllPagesText(6), "1-6");
  for (int page = 1; page <= 6; ++page) EXPECT_TRUE(PagesListed(AllPagesText(6), page));
  EXPECT_FALSE(PagesListed(AllPagesText(6), 7));
}

}  // namespace
}  // namespace quillora
