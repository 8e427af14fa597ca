#include "platform/display/qt/QtListControl.h"

#include <QImage>

#include "QtFixture.h"
#include "platform/display/qt/ImageStore.h"

namespace quillora::testing {
namespace {

// A list of three rows, the middle one's memo `memo`, drawn as the window shows it.
QImage DrawList(const std::string& memo) {
  TestApplication();
  ImageStore images;
  QWidget window;
  QtListControl list(images, [](int dlu) { return dlu * 6 / 4; }, [](Event) {}, &window);
  ControlView view;
  view.kind = ControlKind::List;
  view.columns = {{40, Justify::Left, 2, "Topic", Justify::Left, true, true},
                  {120, Justify::Left, 2, "Main Memo", Justify::Left, true, true}};
  view.rows = {ListRow{{{"Above"}, {"The row above"}}}, ListRow{{{"Memo"}, {memo}}},
               ListRow{{{"Below"}, {"The row below"}}}};
  list.setGeometry(0, 0, 300, 120);
  list.SetView(view);
  return list.grab().toImage();
}

struct LineBreakCase {
  const char* name;
  const char* memo;
};

class QtListLineBreakTest : public ::testing::TestWithParam<LineBreakCase> {};

void PrintTo(const LineBreakCase& c, std::ostream* out) { *out << c.name; }

// A memo with line breaks shows its first line in its own row, as the same
// memo cut at the break would, and nothing of it reaches the rows around it.
TEST_P(QtListLineBreakTest, AMemoCellShowsItsFirstLineOnly) {
  EXPECT_TRUE(DrawList(GetParam().memo) == DrawList("Milk and bread"));
}

INSTANTIATE_TEST_SUITE_P(Breaks, QtListLineBreakTest,
                         ::testing::Values(LineBreakCase{"CrLf", "Milk and bread\r\nEggs and butter\r\nCheese"},
                                           LineBreakCase{"Lf", "Milk and bread\nEggs and butter"},
                                           LineBreakCase{"Cr", "Milk and bread\rEggs and butter"},
                                           LineBreakCase{"EmptyLinesAfter", "Milk and bread\r\n\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillora::testing
