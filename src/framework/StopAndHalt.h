#pragma once
// The two boxes that failure paths show besides numbered messages. Call on a
// program thread; a display must be installed.

#include <string>

namespace quillora {

// The stop box: caption "Stop", `text`, stop icon, "&Abort" (default) and
// "&Ignore". Abort ends the program with exit code 0: on thread 1 this does not
// return; on another thread the end is handed to thread 1 and the call returns.
// Any other answer returns at once and the caller carries on.
void StopStatement(const std::string& text);

// The halt box: caption "Halt", `text`, stop icon, one "OK". When it is closed
// the program ends with `exitCode`: on thread 1 this does not return; on
// another thread the end is handed to thread 1 and the call returns.
void HaltStatement(int exitCode, const std::string& text);

}  // namespace quillora
