// The date picker as its description lays it out: its navigation arrows must
// read clearly on the blue band they stand on.

#include <QImage>
#include <atomic>
#include <cmath>
#include <map>

#include "QtFixture.h"
#include "platform/display/qt/QtColors.h"
#include "platform/display/qt/QtWindow.h"
#include "platform/thread/ThreadContext.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora::testing {
namespace {

double Luminance(QColor c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// How far apart two colours read, from 1 (the same) to 21 (black on white).
double Contrast(QColor a, QColor b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that covers most of `area` of the picture, leaving out `ground`.
QColor MainColourOn(const QImage& picture, QRect area, QColor ground) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      QRgb pixel = picture.pixel(x, y);
      if (Contrast(QColor(pixel), ground) > 1.1) ++counts[pixel];
    }
  QRgb most = ground.rgb();
  int seen = 0;
  for (auto [pixel, count] : counts)
    if (count > seen) std::tie(most, seen) = std::tie(pixel, count);
  return QColor(most);
}

TEST_F(QtDisplayTest, TheDatePickersArrowsStandOutOnItsBand) {
  std::atomic<int> id{0};
  Start([&] {
    Result<std::unique_ptr<Window>> built = BuildWindow("DatePicker");
    if (!built.ok()) return;
    Window& window = *built.value();
    window.SetTitle("Select a Date");
    window.Open();
    id = window.Id();
    for (Event e = window.NextEvent(); e.code != EventCode::CloseWindow; e = window.NextEvent()) {
    }
    window.Close();
  });
  ASSERT_TRUE(PumpUntil([&] { return id.load() != 0 || ended_.load(); }));
  QtWindow* window = WaitForWindow(id);
  ASSERT_NE(window, nullptr);
  QWidget* band = window->ControlWidget(1);
  ASSERT_NE(band, nullptr);
  QColor blue = ColorFromBgr(FindControl(window->View(), 1)->backColor);
  QImage picture = window->grab().toImage();
  EXPECT_EQ(QColor(picture.pixel(band->mapTo(window, QPoint(band->width() / 2, 1)))), blue);
  // The contrast asked of large symbols: 3 to 1.
  for (int arrow = 3; arrow <= 8; ++arrow) {
    QWidget* button = window->ControlWidget(arrow);
    ASSERT_NE(button, nullptr);
    QRect area(button->mapTo(window, QPoint(0, 0)), button->size());
    QColor main = MainColourOn(picture, area, blue);
    EXPECT_GE(Contrast(main, blue), 3.0) << "arrow " << arrow << " drawn mostly in " << main.name().toStdString();
  }
  SaveScreenshot(*window, "qt_date_picker");
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

}  // namespace
}  // namespace quillora::testing
