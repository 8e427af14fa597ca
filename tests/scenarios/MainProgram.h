#pragma once
// Runs the whole program (ProgramMain with the main list) on real program
// threads through the scripted display, in a fresh working folder with its
// own settings folder, a fixed today and recording desktop services. The
// test acts as the user.

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/NoteFiles.h"
#include "frame/NoteRecord.h"
#include "frame/ProgramMain.h"
#include "frame/ProgramThreads.h"
#include "platform/base/Clock.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/HelpViewer.h"
#include "support/doubles/FixedClock.h"
#include "support/doubles/RecordingPrinter.h"
#include "support/doubles/LeftoverProgram.h"
#include "support/doubles/ScriptedDisplay.h"
#include "platform/event/WindowTimers.h"
#include "platform/picture/Picture.h"
#include "platform/report/Printer.h"
#include "platform/store/RecordFile.h"
#include "platform/store/RecordView.h"
#include "platform/thread/ProgramRuntime.h"
#include "support/TempDir.h"
#include "support/ScopedServices.h"
#include "windows/Main.h"
#include "windows/ProcedureModuleInit.h"

namespace quillora::testing {

inline const DayNumber kToday = DayFromDate(2009, 3, 17);

// A note as the test writes it into the notes file.
struct SeedNote {
  std::string topic;
  DayNumber reminder = kNoDate;
  std::string done = "N";
  DayNumber noteDate = DayFromDate(2009, 3, 1);
  std::string memo = "";
};

// The test program's one QApplication (reports draw their pages with Qt;
// the Qt display tests show real windows). Headless unless told otherwise.
inline QApplication& ScenarioApplication() {
  static QApplication* app = [] {
    static int argc = 1;
    static char name[] = "test_scenarios";
    static char* argv[] = {name, nullptr};
    auto* a = new QApplication(argc, argv);
    a->setQuitOnLastWindowClosed(false);
    return a;
  }();
  return *app;
}

class MainProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ScenarioApplication();
    config_ = dir.path().string() + "/config";
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    services.Install({.display = &display,
                      .clock = &clock,
                      .helpViewer = &help,
                      .windowTimers = &timers,
                      .printer = &printer,
                      .shell = &shell,
                      .clipboard = &clipboard});
    SetThreadLifecycle(&threads);
    ProcedureModuleInits();
  }
  void TearDown() override {
    // A test that failed half-way leaves windows and boxes open.
    if (running_) EndLeftoverProgram(display);
    SetProgramParameters({});
    SetThreadLifecycle(nullptr);
    services.Restore();
    unsetenv("XDG_CONFIG_HOME");
  }

  // Starts the program with `parameters` and returns the main list's window
  // once the program waits for the user.
  int Start(std::vector<std::string> parameters = {}) {
    SetProgramParameters(std::move(parameters));
    running_ = StartProgram([] { ProgramMain(Main); }, [](int) {});
    EXPECT_TRUE(running_);
    Idle();
    win = display.WindowTitled("Quillora");
    EXPECT_NE(win, 0);
    return win;
  }
  // Closes the main list and waits for the program's end.
  bool Close() {
    if (!display.Press(win, "?CLOSE")) return false;
    return WaitUntilProgramEnded(std::chrono::seconds(30));
  }
  static void Idle() { ASSERT_TRUE(ScriptedDisplay::WaitUntilIdle()); }

  // Writes notes straight into the notes file (created when missing).
  static void Seed(const std::vector<SeedNote>& notes) {
    NoteRecord buffer;
    RecordFile file(SnotesLayout(), kSnotesStoreName, reinterpret_cast<char*>(&buffer));
    if (!file.Open(open_mode::kReadWrite | open_mode::kDenyNone).ok()) {
      ASSERT_TRUE(file.Create().ok());
      ASSERT_TRUE(file.Open(open_mode::kReadWrite | open_mode::kDenyNone).ok());
    }
    for (const SeedNote& n : notes) {
      ClearRecord(buffer);
      SetFieldText(buffer.TOPIC, n.topic);
      SetFieldText(buffer.REMINDER, "N");
      SetFieldText(buffer.DONE, n.done);
      SetFieldText(buffer.MAINMEMO, n.memo);
      buffer.NOTEDATE = StorageFromDay(n.noteDate);
      buffer.REMINDERDATE = StorageFromDay(n.reminder);
      ASSERT_TRUE(file.Add().ok());
    }
    ASSERT_TRUE(file.Close().ok());
  }

  // The topics the list shows, top first, and the marked ones among them.
  std::vector<std::string> Topics() const {
    std::vector<std::string> out;
    for (const auto& row : display.Rows(win, "?BROWSE:1")) out.push_back(row.size() > 2 ? row[2] : "");
    return out;
  }
  std::vector<std::string> Marked() const {
    std::vector<std::string> out;
    const WindowView view = *display.View(win);
    const ControlView* list = FindControl(view, 14);
    for (const ListRow& row : list->rows)
      if (!row.cells.empty() && row.cells[0].icon == 1) out.push_back(row.cells.size() > 2 ? row.cells[2].text : "");
    return out;
  }
  std::string Highlighted() const {
    const WindowView view = *display.View(win);
    const ControlView* list = FindControl(view, 14);
    std::vector<std::string> topics = Topics();
    if (list->selected < 1 || list->selected > static_cast<int>(topics.size())) return {};
    return topics[static_cast<std::size_t>(list->selected - 1)];
  }
  int Tab() const { return Control(6).selected; }
  bool Disabled(int control) const { return Control(control).disabled; }
  ControlView Control(int control) const {
    std::optional<WindowView> view = display.View(win);
    const ControlView* c = view ? FindControl(*view, control) : nullptr;
    return c ? *c : ControlView{};
  }
  // Highlights the row showing `topic`; false when it is not shown.
  bool Highlight(const std::string& topic) {
    std::vector<std::string> topics = Topics();
    for (std::size_t i = 0; i < topics.size(); ++i)
      if (topics[i] == topic) {
        bool ok = display.ChooseRow(win, "?BROWSE:1", static_cast<int>(i) + 1);
        Idle();
        return ok;
      }
    return false;
  }
  static std::string DateText(DayNumber day) { return Picture::Parse("@d17").value().Format(static_cast<double>(day)); }

  // Whether the file `name` holds a note with `topic`; its archive flag in `flag`.
  static bool Holds(const RecordLayout& layout, const char* name, const std::string& topic, std::string* flag = nullptr) {
    NoteRecord buffer;
    ClearRecord(buffer);
    RecordFile file(layout, name, reinterpret_cast<char*>(&buffer));
    if (!file.Open(open_mode::kReadOnly | open_mode::kDenyNone).ok()) return false;
    RecordView view(file);
    view.SetToFirst();
    while (view.Next().ok())
      if (FieldText(buffer.TOPIC) == topic) {
        if (flag) *flag = FieldText(buffer.REMINDER);
        return true;
      }
    return false;
  }

  // Ticks the window timers until a report's preview opens; its id, or 0.
  int TickUntilPreview() {
    for (int i = 0; i < 2000; ++i) {
      if (int w = display.WindowTitled("Report Preview")) return w;
      if (display.WaitingMessage()) return 0;
      timers.Advance(10);
      if (!ScriptedDisplay::WaitUntilIdle()) return 0;
    }
    return 0;
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& m : display.Messages()) out.push_back(m.request.caption);
    return out;
  }

  const std::string& ConfigFolder() const { return config_; }

  ScopedWorkingDir dir;
  ScriptedDisplay display;
  ProgramThreads threads;
  FixedClock clock{kToday};
  RecordingShell shell;
  RecordingClipboard clipboard;
  RecordingHelpViewer help;
  RecordingPrinter printer;
  WindowTimers timers{WindowTimers::TickSource::Manual};
  ScopedServices services;
  int win = 0;

 private:
  std::string config_;
  bool running_ = false;
};

}  // namespace quillora::testing
