// What a window leaves behind once it is closed: opening and closing the same
// window again and again must not make the program grow.

#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <fstream>
#include <iostream>
#include <set>
#include <unistd.h>

#include "QtFixture.h"
#include "SampleWindows.h"
#include "platform/display/qt/QtWindow.h"

namespace quillora::testing {
namespace {

// The desktop style, counting the palettes its drawings are asked in. The
// style keeps drawings it has made in the shared pixmap cache, under the
// palette they were drawn in: every new palette brings new copies.
class PaletteCountingStyle : public QProxyStyle {
 public:
  PaletteCountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    Count(option);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    Count(option);
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    Count(option);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }
  std::size_t Palettes() const { return palettes_.size(); }

 private:
  void Count(const QStyleOption* option) const {
    if (option) palettes_.insert(option->palette.cacheKey());
  }
  mutable std::set<qint64> palettes_;
};

long ResidentKilobytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class QtWindowMemoryTest : public QtDisplayTest {
 protected:
  void SetUp() override {
    TestApplication();
    counting_ = new PaletteCountingStyle;
    QApplication::setStyle(counting_);  // before the display, which draws through it
    QtDisplayTest::SetUp();
  }
  void TearDown() override {
    QtDisplayTest::TearDown();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));  // drops the counting style
  }

  // Opens the window, draws it whole and closes it again, `times` times.
  void OpenAndClose(WindowView (*make)(int, int), int times) {
    for (int i = 0; i < times; ++i) {
      WindowView view = make(2, 1);
      display_->OpenWindow(view, std::make_shared<EventQueue>());  // on the GUI thread: at once
      QtWindow* window = display_->Window(2);
      ASSERT_NE(window, nullptr);
      window->grab();
      display_->CloseWindow(2);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
  }

  PaletteCountingStyle* counting_ = nullptr;
};

// Each window drew in palettes of its own, so the style's pixmap cache took
// new copies of the same drawings at every opening until it was full.
TEST_F(QtWindowMemoryTest, ReopeningAWindowDrawsInThePalettesOfTheFirstOpening) {
  struct Case {
    const char* name;
    WindowView (*make)(int, int);
  };
  constexpr int kMore = 100;
  for (const Case& c : {Case{"note form", NoteFormView}, Case{"main list", MainListView}}) {
    OpenAndClose(c.make, 10);
    std::size_t palettes = counting_->Palettes();
    long resident = ResidentKilobytes();
    OpenAndClose(c.make, kMore);
    EXPECT_EQ(counting_->Palettes(), palettes) << c.name;
    std::cout << c.name << ": resident memory after 10 openings " << resident << " KB, after " << kMore
              << " more " << ResidentKilobytes() - resident << " KB more\n";
  }
}

}  // namespace
}  // namespace quillora::testing
