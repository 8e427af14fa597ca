#pragma once
// The steps a test takes in a list's query dialog ("Query by Example
// Settings") through the scripted display, as a user would.

#include <string>

#include "support/doubles/ScriptedDisplay.h"

namespace quillora::testing {

inline constexpr const char* kQueryDialogTitle = "Query by Example Settings";

// Presses the list window's query button and returns the dialog, open on
// `tab` ("?TAB:SETTINGS" for the criteria, "?TAB:SAVED" for the saved
// queries, empty for the tab it opens on); 0 when no dialog opened.
inline int OpenQueryDialog(ScriptedDisplay& display, int list, const std::string& tab = "?TAB:SETTINGS") {
  if (!display.Press(list, "?QUERY")) return 0;
  ScriptedDisplay::WaitUntilIdle();
  const int dialog = display.WindowTitled(kQueryDialogTitle);
  if (dialog && !tab.empty()) {
    display.ChooseTab(dialog, tab);
    ScriptedDisplay::WaitUntilIdle();
  }
  return dialog;
}

// Inserts a criteria row and types its operator and value (and its field
// first, when one is given); the value's acceptance takes the row. False when
// a step could not be taken.
inline bool AddCriterion(ScriptedDisplay& display, int dialog, const std::string& op, const std::string& value,
                         const std::string& field = {}) {
  if (!display.Press(dialog, "?INSERTROW")) return false;
  ScriptedDisplay::WaitUntilIdle();
  if (!field.empty() && !display.Type(dialog, "?EDITFIELD", field)) return false;
  if (!display.Type(dialog, "?EDITOPERATOR", op) || !display.Type(dialog, "?EDITVALUE", value)) return false;
  ScriptedDisplay::WaitUntilIdle();
  return true;
}

}  // namespace quillora::testing
