#include "QtFixture.h"

#include <QAbstractButton>
#include <QPixmap>
#include <cstdlib>
#include <thread>

#include "platform/display/qt/QtWindow.h"
#include "platform/thread/ProgramRuntime.h"

namespace quillora::testing {

QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "test_platform_qt";
  static char* argv[] = {name, nullptr};
  static QApplication* application = [] {
    auto* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
    return app;
  }();
  return *application;
}

void EventLog::Add(const Event& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(event);
}

std::vector<Event> EventLog::All() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

bool EventLog::Find(int code, Event& found) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Event& event : events_)
    if (event.code == code) {
      found = event;
      return true;
    }
  return false;
}

bool EventLog::Has(int code) const {
  Event ignored;
  return Find(code, ignored);
}

void RunWindow(const WindowView& view, EventLog& log) {
  auto queue = ThisThreadQueue();
  CurrentDisplay().OpenWindow(view, queue);
  for (;;) {
    Event event = queue->Wait();
    log.Add(event);
    if (event.code == EventCode::CloseWindow && event.window == view.window.id) break;
  }
  CurrentDisplay().CloseWindow(view.window.id);
}

ControlView MakeControl(int number, ControlKind kind, DialogRect rect, std::string text) {
  ControlView control;
  control.number = number;
  control.kind = kind;
  control.rect = rect;
  control.text = std::move(text);
  if (kind == ControlKind::Button) control.justify = Justify::Center;  // as the descriptions give buttons
  return control;
}

void QtDisplayTest::SetUp() {
  TestApplication();
  display_ = std::make_unique<QtDisplay>();
  services_.Install({.display = display_.get()});
}

void QtDisplayTest::TearDown() {
  if (ProgramMainRunning() || LiveProgramThreads() > 0) {
    ProgramExit(0);
    PumpUntil([this] { return ended_.load(); });
  }
  PumpUntil([] { return LiveProgramThreads() == 0; });
  JoinEndedProgramThreads();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QMessageBox*>(widget)) widget->deleteLater();
  QCoreApplication::processEvents();
  services_.Restore();
  display_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtDisplayTest::Start(std::function<void()> main) {
  ended_ = false;
  ASSERT_TRUE(StartProgram(std::move(main), [this](int) { ended_ = true; }));
}

bool QtDisplayTest::PumpUntil(const std::function<bool()>& done) {
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  QCoreApplication::processEvents();
  return true;
}

QtWindow* QtDisplayTest::WaitForWindow(int id) {
  QtWindow* found = nullptr;
  PumpUntil([&] {
    found = display_->Window(id);
    return found && found->isVisible();
  });
  return found;
}

QMessageBox* QtDisplayTest::WaitForBox() {
  QMessageBox* found = nullptr;
  PumpUntil([&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) found = box;
    return found != nullptr;
  });
  return found;
}

std::filesystem::path QtDisplayTest::SaveScreenshot(QWidget& widget, const std::string& name) {
  const char* build = std::getenv("QUILLORA_BUILD_DIR");
  std::filesystem::path folder = std::filesystem::path(build ? build : ".") / "screenshots";
  std::filesystem::create_directories(folder);
  std::filesystem::path file = folder / (name + ".png");
  widget.grab().save(QString::fromStdString(file.string()), "PNG");
  return file;
}

}  // namespace quillora::testing
