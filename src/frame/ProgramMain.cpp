#include "frame/ProgramMain.h"


#include "frame/ThreadManagers.h"
#include "framework/ErrorReporter.h"
#include "framework/SettingsStore.h"
#include "framework/StopAndHalt.h"
#include "platform/base/LastError.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/store/StoreError.h"

namespace quillora {

namespace {
constexpr int kNoMessageTableExitCode = 1;

// Written before program threads start (parameters) or on thread 1 before any
// window opens (help file); read afterwards only.
std::vector<std::string> gParameters;
std::string gHelpFile;

// Only flips a setting that read as exactly 1: a failed read leaves word 1 at
// 0, so the setting is then neither changed nor restored.
void FullDragOff(SavedFullDrag& saved) {
  FullDragSetting& setting = CurrentFullDragSetting();
  std::int32_t value = 0;
  if (setting.Read(value)) saved.word1 = value;
  if (saved.word1 == 1) setting.Write(0);
}

void FullDragRestore(const SavedFullDrag& saved) {
  if (saved.word1 == 1) CurrentFullDragSetting().Write(1);
}

// Says once, before any window opens, that window places and saved queries
// will not be kept: the settings file is read-only, or is no file that can be
// read (a FIFO, a folder). The program goes on with what it could read.
void ReportSettingsFile() {
  const Status state = AppSettings().SettingsFileState();
  if (state.ok()) return;
  const std::string path = ProfilePath(kSettingsFileName).string();
  if (state.Is(ProfileCode::ReadOnly)) {
    AppErrorReporter().FileRaise(MessageId::AccessDenied, path);
    return;
  }
  SetLastError(ShownNumber(StoreCode::FileSystemError), StoreErrorText(StoreCode::FileSystemError),
               std::to_string(ShownNumber(StoreCode::FileSystemError)), state.text());
  AppErrorReporter().FileRaise(MessageId::FileLoadError, path);
}
}  // namespace

void ProgramMain(const std::function<void()>& mainList) {
  SavedFullDrag savedFullDrag;
  gHelpFile = kProgramHelpFile;
  // Without its message table the program could report no error at all.
  if (Status table = AppErrorReporter().ErrorInit(); !table.ok())
    HaltStatement(kNoMessageTableExitCode, "The program's message table is damaged (" + table.text() + ").");
  AppSettings().SettingsInit(kSettingsFileName, 0, 0);
  ReportSettingsFile();
  CreateFileManagers();
  FullDragOff(savedFullDrag);
  mainList();
  FullDragRestore(savedFullDrag);
  AppSettings().SettingsShutdown();
}

const std::vector<std::string>& ProgramParameters() { return gParameters; }
void SetProgramParameters(std::vector<std::string> parameters) { gParameters = std::move(parameters); }
const std::string& ProgramHelpFile() { return gHelpFile; }

}  // namespace quillora
