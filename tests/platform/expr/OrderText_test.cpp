#include "platform/expr/OrderText.h"

#include <gtest/gtest.h>

#include "platform/expr/ExprErrors.h"

namespace quillora {
namespace {

TEST(OrderTextTest, NamesWithDirections) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, bool>> items;
  } cases[] = {
      {"-sno:notedate", {{"SNO:NOTEDATE", true}}},
      {"+SNO:TOPIC", {{"SNO:TOPIC", false}}},
      {"sno:NOTEDATE", {{"SNO:NOTEDATE", false}}},
      {" +sno:topic , -SNO:notedate,sno:done ", {{"SNO:TOPIC", false}, {"SNO:NOTEDATE", true}, {"SNO:DONE", false}}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto order = ParseOrderText(c.text);
    ASSERT_TRUE(order.ok()) << order.status().text();
    ASSERT_EQ(order->size(), c.items.size());
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ((*order)[i].name, c.items[i].first);
      EXPECT_EQ((*order)[i].descending, c.items[i].second);
    }
  }
}

TEST(OrderTextTest, MalformedOrdersAreErrors) {
  for (const char* text : {"sno:topic,", ",sno:topic", "sno:topic,,sno:done", "-", "--sno:topic", "sno:topic sno:done",
                           "UPPER(sno:topic)", "'sno:topic'", "sno:topic;"}) {
    auto order = ParseOrderText(text);
    ASSERT_FALSE(order.ok()) << text;
    EXPECT_EQ(order.status().CodeIn<ExprCode>(), ExprCode::Syntax);
    EXPECT_NE(order.status().text().find("position"), std::string::npos);
  }
}

}  // namespace
}  // namespace quillora
