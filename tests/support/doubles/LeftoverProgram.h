#pragma once
// What a fixture does with a program its failed test left running.

#include "support/doubles/ScriptedDisplay.h"

namespace quillora::testing {

// Closes every box and window of the program until it has ended. When it
// will not end, the fixture's objects are still in use by its threads:
// destroying them would crash the test program at some later test, or hang
// it, so the test program ends here with a message saying why.
void EndLeftoverProgram(ScriptedDisplay& display);

}  // namespace quillora::testing
