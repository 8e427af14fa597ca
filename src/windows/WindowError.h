#pragma once
// What a window procedure's stop box says when its window cannot run: the
// window description would not build, or the thread's note files are missing
// (RunProcedureWindow shows it).

namespace quillora {

// The caption of that box.
inline constexpr const char* kWindowErrorCaption = "Window Error";

// The text for a procedure started on a thread without its note files' managers.
inline constexpr const char* kNoteFilesNotSetUp = "The note files are not set up on this thread.";

}  // namespace quillora
