#pragma once
// Runs test code as thread 1 of a program with the program's thread start and
// end installed, in a fresh working directory, with a scripted display
// answering the message boxes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/ProgramThreads.h"
#include "frame/ThreadManagers.h"
#include "framework/ErrorReporter.h"
#include "support/doubles/ScriptedDisplay.h"
#include "platform/thread/ProgramRuntime.h"
#include "support/ScopedServices.h"
#include "support/TempDir.h"

namespace quillora::testing_support {

class NoteProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.Install({.display = &display_});
    ASSERT_TRUE(AppErrorReporter().ErrorInit().ok());
    SetThreadLifecycle(&threads_);
  }
  void TearDown() override {
    SetThreadLifecycle(nullptr);
    services_.Restore();
  }

  // Runs `body` on thread 1 after its file managers were created, as the
  // main code does; the procedure "Main" is tracked around it. The exit code.
  int Run(const std::function<void()>& body) {
    return RunProgram([&] {
      CreateFileManagers();
      AppErrorReporter().ErrorTrackProcedure("Main");
      body();
      AppErrorReporter().ErrorTrackProcedure();
    });
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& m : display_.Messages()) out.push_back(m.request.caption);
    return out;
  }

  testing::ScopedWorkingDir dir_;
  ScriptedDisplay display_;
  testing::ScopedServices services_;
  ProgramThreads threads_;
};

}  // namespace quillora::testing_support
