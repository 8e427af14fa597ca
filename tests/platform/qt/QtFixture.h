#pragma once
// Shared set-up of the Qt display tests: one QApplication on the test's main
// thread (the GUI thread), a QtDisplay installed for the program threads that
// a test starts, and helpers that keep the GUI running while the test waits.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/display/WindowView.h"
#include "platform/display/qt/QtDisplay.h"
#include "platform/event/EventQueue.h"
#include "support/ScopedServices.h"

namespace quillora::testing {

QApplication& TestApplication();

// Events taken by a program thread, for the test thread to read.
class EventLog {
 public:
  void Add(const Event& event);
  std::vector<Event> All() const;
  // The first event with `code` taken so far, when there is one.
  bool Find(int code, Event& found) const;
  bool Has(int code) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;  // guarded by mutex_
};

// A program thread's loop for one window: opens `view`, logs every event until
// EVENT:CloseWindow (or `stop` is set and the thread woken), then closes it.
void RunWindow(const WindowView& view, EventLog& log);

// Takes the addresses the desktop would open, instead of opening them
// (install with QDesktopServices::setUrlHandler(scheme, catcher, "Open")).
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened.push_back(url); }
};

ControlView MakeControl(int number, ControlKind kind, DialogRect rect, std::string text = {});

class QtDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts `main` as the program's thread 1.
  void Start(std::function<void()> main);
  // Keeps the GUI thread running until `done` holds; false when it never does
  // (a guard against a hung test, far beyond any machine's pace).
  static bool PumpUntil(const std::function<bool()>& done);
  // The window with this id once it is open and shown.
  QtWindow* WaitForWindow(int id);
  // The message box shown now, once there is one.
  static QMessageBox* WaitForBox();
  // Saves a picture of `widget` as screenshots/<name>.png under the build folder.
  static std::filesystem::path SaveScreenshot(QWidget& widget, const std::string& name);

  std::unique_ptr<QtDisplay> display_;
  ScopedServices services_;
  std::atomic<bool> ended_{false};
};

}  // namespace quillora::testing
