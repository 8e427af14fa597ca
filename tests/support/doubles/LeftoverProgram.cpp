#include "support/doubles/LeftoverProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace quillora::testing {

void EndLeftoverProgram(ScriptedDisplay& display) {
  if (display.CloseEverythingUntilProgramEnds()) return;
  ADD_FAILURE() << "the program did not end after every box and window was closed";
  std::fprintf(stderr,
               "%s: the program this test started is still running; the test program stops here, as the "
               "objects its threads use would go with the test\n",
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::fflush(nullptr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace quillora::testing
