#pragma once
// The box a window procedure shows when its window cannot run: the window
// description would not build, or the thread's note files are missing.

#include <string>

namespace quillora {

// The text for a procedure started on a thread without its note files' managers.
inline constexpr const char* kNoteFilesNotSetUp = "The note files are not set up on this thread.";

// Shows `text` in a "Window Error" box with the stop icon and waits for it to
// be closed. Any thread with a display.
void ShowWindowError(const std::string& text);

}  // namespace quillora
