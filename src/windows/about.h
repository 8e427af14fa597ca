#pragma once
// The About window: the product's name, version and a short notice. Started
// from the main list on a thread of its own; closes by its Close button or
// its close box.

namespace quillora {

// The procedure: builds the window, runs it, leaves the response in the
// thread's LastResponse. A description that cannot be built is reported
// through the error reporter's stop box path and the procedure returns.
void about();

}  // namespace quillora
