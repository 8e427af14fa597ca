#pragma once
// Whole-program scenarios on the real Qt display (headless): the GUI thread is
// the test's own, pumped until the program has done what a step asked, and
// windows are found and screenshot as a person sees them.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/display/qt/QtDisplay.h"
#include "scenarios/MainProgram.h"

namespace quillora::testing {

// Keeps the GUI thread running until `done` holds; false when it never does
// (a guard against a hung test, far beyond any machine's pace).
inline bool PumpUntil(const std::function<bool()>& done) {
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  return true;
}

// Pumps until every program thread waits for the user. The GUI may still
// hold an event for the program (a signal delivered through its event loop):
// it is pumped first, and the program counts as settled only once it stays
// idle across another round of the GUI's events, whose display updates are
// then applied.
inline bool Settle() {
  auto idle = [] { return WaitUntilProgramIdle(std::chrono::milliseconds(0)); };
  for (int round = 0; round < 100; ++round) {
    QCoreApplication::processEvents();
    if (!PumpUntil(idle)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QCoreApplication::processEvents();
    if (idle()) return true;
  }
  return false;
}

// The visible top-level window with that title, or null.
inline QWidget* TopLevel(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

// The button of `window` with that caption (a long caption may be wrapped
// onto two lines beside its icon) or that tip, or null.
inline QAbstractButton* ButtonIn(QWidget* window, const QString& text) {
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (b->text().replace('\n', ' ') == text || b->toolTip() == text) return b;
  return nullptr;
}

// Saves the widget as <build>/screenshots/<name>.png and returns the path.
inline std::filesystem::path Save(QWidget& widget, const std::string& name) {
  const char* build = std::getenv("QUILLORA_BUILD_DIR");
  std::filesystem::path folder = std::filesystem::path(build ? build : ".") / "screenshots";
  std::filesystem::create_directories(folder);
  std::filesystem::path file = folder / (name + ".png");
  widget.grab().save(QString::fromStdString(file.string()), "PNG");
  return file;
}

// The program on the Qt display; whatever a test leaves running is ended.
class QtProgramScenario : public MainProgram {
 protected:
  void SetUp() override {
    MainProgram::SetUp();
    qt_ = std::make_unique<QtDisplay>();
    qtServices_.Install({.display = qt_.get()});
  }
  void TearDown() override {
    if (ProgramMainRunning() || LiveProgramThreads() > 0) {
      ProgramExit(0);
      PumpUntil([] { return LiveProgramThreads() == 0; });
    }
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(widget)) widget->deleteLater();
    QCoreApplication::processEvents();
    qtServices_.Restore();
    qt_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainProgram::TearDown();
  }
  std::unique_ptr<QtDisplay> qt_;
  ScopedServices qtServices_;
};

}  // namespace quillora::testing
