#pragma once
// The base of every desktop test: a private desktop named after the test, and
// the windows a person meets, with their titles, designed sizes (dialog
// units) and the places of the controls they click.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/DesktopSession.h"
#include "desktop/ReadBack.h"

namespace quillora::desktop {

// A control's rectangle in its window's dialog units.
struct DialogRect {
  int x, y, width, height;
  double CentreX() const { return x + width / 2.0; }
  double CentreY() const { return y + height / 2.0; }
};

struct WindowDesign {
  const char* title;
  int width, height;  // dialog units of the client area under the menu bar
};

inline constexpr WindowDesign kMainWindow{"Quillora", 353, 270};
inline constexpr DialogRect kMainAddButton{5, 200, 65, 30};
inline constexpr DialogRect kMainChangeButton{90, 200, 65, 30};
inline constexpr DialogRect kMainCloseButton{260, 200, 72, 30};
inline constexpr DialogRect kMainList{8, 50, 339, 142};
inline constexpr DialogRect kMainPrintButton{5, 237, 65, 30};
inline constexpr DialogRect kMainHelpButton{175, 200, 65, 30};
inline constexpr DialogRect kMainArchiveButton{175, 237, 65, 30};
inline constexpr DialogRect kMainTopicEntry{265, 19, 83, 10};
inline constexpr DialogRect kMainFindButton{261, 237, 72, 14};
inline constexpr DialogRect kMainPrintFindButton{261, 253, 71, 14};


inline constexpr WindowDesign kNoteForm{"Adding a Notes Record", 365, 293};
inline constexpr WindowDesign kChangeForm{"Changing a Notes Record", 365, 293};
inline constexpr DialogRect kFormOkButton{151, 237, 60, 30};
inline constexpr DialogRect kFormDoneCheck{71, 66, 8, 8};      // the box of "Done"
inline constexpr DialogRect kFormArchiveCheck{29, 245, 8, 8};  // the box of "Archive This Record?"
inline constexpr const char* kArchiveTitle = "Quillora  ARCHIVE FILE";
inline constexpr const char* kHelpTitle = "Quillora Help";

inline constexpr WindowDesign kPreview{"Report Preview", 291, 120};
inline constexpr WindowDesign kQueryDialog{"Query by Example Settings", 310, 235};
inline constexpr DialogRect kQueryInsertButton{248, 22, 50, 14};
inline constexpr DialogRect kQueryOkButton{146, 215, 50, 14};
inline constexpr const char* kPrintErrorTitle = "Print Error";

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '.');  // parameterised cases name themselves with '/'
    session_ = std::make_unique<DesktopSession>(name);
  }
  void TearDown() override {
    if (HasFailure()) {
      try {
        session_->Screenshot("failure");
      } catch (const std::exception&) {
      }
      std::cerr << "quillora's output:\n" << session_->QuilloraLog() << "\n";
      if (session_->QuilloraRunning()) {
        // Where a program that did not end stands, when a debugger is at hand.
        try {
          std::cerr << "quillora's threads:\n"
                    << RunTool({"gdb", "-p", std::to_string(session_->QuilloraPid()), "-batch", "-ex",
                                "thread apply all bt"},
                               CurrentEnvironment(), std::chrono::seconds(120))
                           .out;
        } catch (const std::exception&) {
        }
      }
    }
    session_.reset();
  }

  DesktopSession& Desk() { return *session_; }

  // Starts quillora and waits for its main window to be shown and settled.
  WindowId StartMain(const std::vector<std::string>& args = {}) {
    Desk().StartQuillora(args);
    WindowId main = Desk().WaitForWindow(kMainWindow.title);
    Desk().Settle();
    return main;
  }

  // Opens the archive list from the main window by its button (the first
  // opening makes the archive file) and waits for it to be shown and settled.
  WindowId OpenArchiveList(WindowId main) {
    ClickControl(main, kMainWindow, kMainArchiveButton);
    WindowId archive = Desk().WaitForWindow(kArchiveTitle);
    Desk().Settle();
    return archive;
  }

  // Makes the archive file as a user does, by opening the archive list once,
  // and ends the program again.
  void MakeArchiveFile() {
    WindowId main = StartMain();
    WindowId archive = OpenArchiveList(main);
    PressCloseButton(archive);
    Desk().WaitWindowGone(archive);
    Desk().Settle();
    ASSERT_EQ(QuitByWindowManager(main), 0);
  }

  // Clicks the middle of a control of a window shown at its designed size.
  void ClickControl(WindowId window, const WindowDesign& design, const DialogRect& control) {
    DialogUnits units = Desk().UnitsOf(window, design.width, design.height);
    Desk().Click(window, units.X(control.CentreX()), units.Y(control.CentreY()));
  }

  // Adds a criteria row to the query dialog by its Insert button and types
  // its field, operator and value, leaving the value's cell in edit.
  void TypeQueryCriterion(WindowId query, const std::string& field, const std::string& op,
                          const std::string& value) {
    ClickControl(query, kQueryDialog, kQueryInsertButton);
    Desk().Settle();
    Desk().Keys(query, "ctrl+a");
    Desk().Type(query, field);
    Desk().Keys(query, "Tab ctrl+a");
    Desk().Type(query, op);
    Desk().Keys(query, "Tab");
    Desk().Type(query, value);
  }

  // Presses a window's title-bar close button, the window raised first so
  // that no other window covers the button.
  void PressCloseButton(WindowId window) {
    Desk().Activate(window);
    int x = 0, y = 0;
    TitleButtonPoint(Desk().Place(window), TitleButton::Close, x, y);
    Desk().ClickScreen(x, y);
  }

  // Answers the box that opens over `window` with `keys`, once the box has
  // the keyboard focus (a key sent before it would reach the window).
  void AnswerBox(WindowId window, const std::string& keys) {
    WaitUntil(
        [&] {
          WindowId active = Desk().ActiveWindow();
          return active != 0 && active != window;
        },
        "a box over the window to take the focus");
    Desk().Settle();
    Desk().Tool({"xdotool", "key", "--clearmodifiers", keys});
    Desk().Settle();
  }

  // Closes the main window with its title bar's close button and waits for
  // the program to end; gives its exit status.
  int QuitByWindowManager(WindowId main) {
    PressCloseButton(main);
    return Desk().WaitQuilloraExit();
  }

  // Adds a note with `topic` through the "Add New Note" button and the form's
  // OK button, and waits for the form to close.
  void AddNoteByButton(WindowId main, const std::string& topic) {
    ClickControl(main, kMainWindow, kMainAddButton);
    WindowId form = Desk().WaitForWindow(kNoteForm.title);
    Desk().Settle();
    Desk().Type(form, topic);
    ClickControl(form, kNoteForm, kFormOkButton);
    Desk().WaitWindowGone(form);
    Desk().Settle();
  }

  // Prints with a button of the main list ("Print One Note" by default):
  // the button, the preview's File, Print, and the box that tells where the
  // PDF went (no print server runs on the test desktop: the box says so).
  // Gives the printout's text.
  std::string PrintThroughPreview(WindowId main, const DialogRect& button = kMainPrintButton) {
    ClickControl(main, kMainWindow, button);
    WindowId preview = Desk().WaitForWindow(kPreview.title);
    Desk().Settle();
    Desk().Keys(preview, "alt+f p");
    WindowId told = Desk().WaitForWindow(kPrintErrorTitle);
    Desk().Settle();
    Desk().Screenshot("printed");
    Desk().Keys(told, "Return");
    Desk().WaitWindowGone(told);
    Desk().Settle();
    std::filesystem::path folder = Desk().NotesFolder() / "printouts";
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (newest.empty() || entry.last_write_time() > std::filesystem::last_write_time(newest)) newest = entry.path();
    if (newest.empty()) throw std::runtime_error("no printout in " + folder.string());
    ToolResult text = RunTool({"pdftotext", newest.string(), "-"}, CurrentEnvironment());
    if (text.status != 0) throw std::runtime_error("not a PDF file: " + newest.string());
    return text.out;
  }

  std::vector<std::string> Topics() {
    std::vector<std::string> topics;
    for (const auto& row : QueryRows(Desk().NotesFile(), "SELECT TOPIC FROM notes ORDER BY _id")) topics.push_back(row[0]);
    return topics;
  }

 private:
  std::unique_ptr<DesktopSession> session_;
};

}  // namespace quillora::desktop
