#pragma once
// The wait cursor that long file operations show. The window runtime installs
// the hook that really changes the cursor; until it does, showing the cursor
// does nothing. Any thread may call both functions.

namespace quillora {

// `busy` true: the wait cursor; false: the normal cursor.
using WaitCursorHook = void (*)(bool busy);

// Installs `hook` (null: back to doing nothing).
void SetWaitCursorHook(WaitCursorHook hook);

// Shows the wait cursor (busy) or the normal cursor through the hook.
void ShowWaitCursor(bool busy);

}  // namespace quillora
