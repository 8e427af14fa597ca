// Every window the program can open builds whole once the program's start-up
// has entered its modules' control kinds: the framework's own windows (date
// picker, query dialog, print preview and its dialogs, report progress) too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Resources.h"
#include "platform/ui/ControlKindRegistry.h"
#include "platform/ui/WindowBuilder.h"
#include "windows/ProcedureModuleInit.h"

namespace quillora {
namespace {

std::vector<std::string> WindowDescriptionNames() {
  const std::string prefix = "windows/";
  const std::string suffix = ".win";
  std::vector<std::string> names;
  for (std::string_view path : EmbeddedResourceNames()) {
    std::string p(path);
    if (p.rfind(prefix, 0) == 0 && p.size() > prefix.size() + suffix.size() &&
        p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.push_back(p.substr(prefix.size(), p.size() - prefix.size() - suffix.size()));
  }
  return names;
}

std::vector<int> ControlsBuilt(const std::string& name) {
  Result<std::unique_ptr<Window>> built = BuildWindow(name);
  EXPECT_TRUE(built.ok()) << built.status().text();
  return built.ok() ? built.value()->ControlNumbers() : std::vector<int>{};
}

TEST(EveryWindowBuilds, AfterTheStartUpsModuleInitsNoControlOfAnyDescriptionIsLeftOut) {
  std::vector<std::string> names = WindowDescriptionNames();
  for (const char* framework : {"DatePicker", "qbe", "PagePreview", "PreviewJump", "PreviewDisplay", "PreviewAskPages"})
    EXPECT_NE(std::find(names.begin(), names.end(), framework), names.end()) << framework << " not embedded";
  for (const std::string& name : names) {
    ControlKindRegistry::Clear();  // every kind: the whole description
    std::vector<int> whole = ControlsBuilt(name);
    ProcedureModuleInits();
    EXPECT_EQ(ControlsBuilt(name), whole) << "controls of \"" << name << "\" left out";
  }
  ControlKindRegistry::Clear();
}

// Buttons show their caption centred; only the main list's "Email Support"
// and the note form's "GoToURL" have theirs at the left.
TEST(EveryWindowBuilds, ButtonCaptionsAreCentredButForTheTwoAtTheLeft) {
  const std::vector<std::pair<std::string, std::string>> leftButtons = {{"Main", "?BUTTON11"},
                                                                        {"UpdateSNotes", "?BUTTON6"}};
  ControlKindRegistry::Clear();
  int buttons = 0;
  for (const std::string& name : WindowDescriptionNames()) {
    Result<std::unique_ptr<Window>> built = BuildWindow(name);
    ASSERT_TRUE(built.ok()) << built.status().text();
    for (int n : built.value()->ControlNumbers()) {
      const ControlView* c = built.value()->Control(n);
      if (c->kind != ControlKind::Button) continue;
      ++buttons;
      bool left = std::find(leftButtons.begin(), leftButtons.end(), std::pair(name, c->label)) != leftButtons.end();
      EXPECT_EQ(c->justify, left ? Justify::Left : Justify::Center) << name << " " << c->label << " " << c->text;
    }
  }
  EXPECT_GT(buttons, 20);
}

// The Alt letter of a caption ('&' before it; "&&" is a plain '&'), lower
// case, or 0 for none.
char AltLetter(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

// The tab a control stands on (0: on every tab, or no sheet at all).
int TabOf(const Window& window, const ControlView& control) {
  for (const ControlView* at = &control; at && at->parent != 0;) {
    const ControlView* parent = window.Control(at->parent);
    if (parent && parent->kind == ControlKind::Tab) return parent->number;
    at = parent;
  }
  return 0;
}

// One Alt key does one thing: no two captions that can be shown together (the
// menu bar's own entries and the controls, those of different tabs apart)
// share a letter. Items inside a drop-down menu take their letter only while
// it is open.
TEST(EveryWindowBuilds, NoTwoCaptionsShownTogetherShareAnAltLetter) {
  ControlKindRegistry::Clear();
  for (const std::string& name : WindowDescriptionNames()) {
    Result<std::unique_ptr<Window>> built = BuildWindow(name);
    ASSERT_TRUE(built.ok()) << built.status().text();
    const Window& w = *built.value();
    std::vector<const ControlView*> lettered;
    for (int n : w.ControlNumbers()) {
      const ControlView* c = w.Control(n);
      if ((c->kind == ControlKind::Menu || c->kind == ControlKind::MenuItem) && c->parent != 0) continue;
      if (AltLetter(c->text) != 0) lettered.push_back(c);
    }
    for (std::size_t i = 0; i < lettered.size(); ++i)
      for (std::size_t j = i + 1; j < lettered.size(); ++j) {
        const ControlView& a = *lettered[i];
        const ControlView& b = *lettered[j];
        int tabA = TabOf(w, a), tabB = TabOf(w, b);
        bool together = tabA == 0 || tabB == 0 || tabA == tabB;
        EXPECT_FALSE(together && AltLetter(a.text) == AltLetter(b.text))
            << name << ": \"" << a.text << "\" and \"" << b.text << "\" share Alt+" << AltLetter(a.text);
      }
  }
}

// Escape leaves the dialogs and forms as their Cancel or Close does (the
// button it presses); in the two list windows it is the list's. In the date
// picker it is its close box's (Close chooses the date shown; Escape chooses
// nothing).
TEST(EveryWindowBuilds, EscapePressesTheCancelOrCloseOfEveryDialog) {
  const std::map<std::string, std::string> escapes = {
      {"UpdateSNotes", "?CANCEL"},       {"UpdateSNotes1", "?CANCEL"},      {"qbe", "?CANCEL"},
      {"DatePicker", "close box"},       {"about", "?CLOSE"},               {"PagePreview", "?TBAREXIT"},
      {"PreviewAskPages", "?ASKCANCEL"}, {"PreviewJump", "?CANCELBUTTON"}, {"PreviewDisplay", "close box"},
      {"Main", ""},                      {"BrowseARC", ""},                 {"ReportProgress", ""}};
  ControlKindRegistry::Clear();
  for (const std::string& name : WindowDescriptionNames()) {
    Result<std::unique_ptr<Window>> built = BuildWindow(name);
    ASSERT_TRUE(built.ok()) << built.status().text();
    std::string escape = built.value()->Properties().escapeCloses ? "close box" : "";
    for (int n : built.value()->ControlNumbers()) {
      const ControlView* c = built.value()->Control(n);
      if (c->isCancel) {
        EXPECT_EQ(c->kind, ControlKind::Button) << name;
        EXPECT_TRUE(escape.empty()) << name << ": Escape has two meanings";
        escape = c->label;
      }
    }
    ASSERT_TRUE(escapes.count(name)) << name << " is not in the table";
    EXPECT_EQ(escape, escapes.at(name)) << name;
  }
}

}  // namespace
}  // namespace quillora
