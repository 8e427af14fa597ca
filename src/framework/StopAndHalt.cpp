#include "framework/StopAndHalt.h"

#include "platform/display/Display.h"
#include "platform/thread/ProgramRuntime.h"

namespace quillora {

namespace {
constexpr int kStopExitCode = 0;
}

void StopStatement(const std::string& text) {
  int answer = CurrentDisplay().ShowMessage(MessageBoxRequest{
      "Stop", text, Button::Abort | Button::Ignore, Button::Abort, MessageIcon::Stop});
  if (answer == Button::Abort) ProgramExit(kStopExitCode);
}

void HaltStatement(int exitCode, const std::string& text) {
  CurrentDisplay().ShowMessage(MessageBoxRequest{"Halt", text, Button::Ok, Button::Ok, MessageIcon::Stop});
  ProgramExit(exitCode);
}

}  // namespace quillora
