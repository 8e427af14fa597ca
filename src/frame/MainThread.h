#pragma once
// Every program thread's own start-up and tear-down (thread 1 included).

namespace quillora {

// ThreadErrorStatus fresh; PendingRequest, LastResponse and PendingVcrRequest
// 0; the ThreadFileSet made and constructed. Requires: a program thread on
// which ThreadFileFixup ran.
void MainThreadInit();

// ThreadFileSet destructed (the managers destroyed), ThreadErrorStatus
// destroyed, then the file structures released, Archive before Snotes.
void MainThreadTerm();

}  // namespace quillora
