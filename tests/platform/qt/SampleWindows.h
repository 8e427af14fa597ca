#pragma once
// Windows for the Qt display tests, laid out as the program's main list and
// note form are.

#include "platform/display/WindowView.h"

namespace quillora::testing {

// Control numbers of the sample main list.
inline constexpr int kSheet = 6, kTabNotes = 7, kTabEverything = 11, kLocator = 13, kList = 14, kInsert = 15,
                     kChange = 16, kHelp = 17, kClose = 18;

// The main list: a sheet of four tabs over a list of notes, buttons with icons.
WindowView MainListView(int id, int thread);

// The note form on its background picture, with OK and Cancel.
WindowView NoteFormView(int id, int thread);

// A small window with one button (number 1) and one entry (number 2).
WindowView SmallView(int id, int thread, const std::string& title);

}  // namespace quillora::testing
