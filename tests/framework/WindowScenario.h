#pragma once
// Runs a program on real program threads with a scripted display and a
// settings file in a temporary folder; the test acts as the user.

#include <gtest/gtest.h>

#include <functional>

#include "framework/SettingsStore.h"
#include "support/doubles/LeftoverProgram.h"
#include "support/doubles/ScriptedDisplay.h"
#include "platform/thread/ProgramRuntime.h"
#include "support/ScopedServices.h"
#include "support/TempDir.h"

namespace quillora::testing {

class WindowScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    services.Install({.display = &display});
    AppSettings().SettingsInit(dir.File("QVX3.INI"), 0, 0);
  }
  void TearDown() override {
    // A test that failed half-way leaves windows and boxes open.
    if (running_ && !WaitUntilProgramEnded(std::chrono::seconds(2))) EndLeftoverProgram(display);
    services.Restore();
  }
  // Starts the program and waits until it waits for the user.
  void Start(std::function<void()> main) {
    running_ = StartProgram(std::move(main), [](int) {});
    ASSERT_TRUE(running_);
    ASSERT_TRUE(ScriptedDisplay::WaitUntilIdle());
  }
  void Idle() { ASSERT_TRUE(ScriptedDisplay::WaitUntilIdle()); }
  bool Ended() { return WaitUntilProgramEnded(std::chrono::seconds(30)); }

  TempDir dir;
  ScriptedDisplay display;
  ScopedServices services;

 private:
  bool running_ = false;
};

}  // namespace quillora::testing
