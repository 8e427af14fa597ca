#pragma once
// The About window: the product's name, version and a short notice. Started
// from the main list on a thread of its own; closes by its Close button or
// its close box.

#include "platform/thread/ProcedureRequest.h"

namespace quillora {

// The procedure's core: builds the window and runs it until it closes;
// Response::Completed by Close or Escape (Response::Cancelled when asked to
// select). A description that cannot be built is shown in a "Window Error"
// box and answers Response::Cancelled.
Response aboutCore(Request request);

// The procedure (RunProcedure with aboutCore): what the main list starts on
// a thread of its own.
void about();

}  // namespace quillora
