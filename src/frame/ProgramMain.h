#pragma once
// The program's main code, run once on thread 1, and the program-wide values
// it sets up.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quillora {

inline constexpr const char* kProgramHelpFile = "notes.chm";
inline constexpr const char* kSettingsFileName = "QVX3.INI";

// The desktop's full-window-drag setting as read at start (word 1, 1 = on)
// and the data word of the two set calls (word 2).
struct SavedFullDrag {
  std::int32_t word1 = 0;
  std::int32_t word2 = 0;
};

// In this order: the program-wide help file "notes.chm"; ErrorInit;
// SettingsInit with "QVX3.INI"; CreateFileManagers for thread 1; full-window
// drag off when it was on; `mainList` until it returns; full-window drag on
// again when it had been on; SettingsShutdown. Requires: thread 1.
void ProgramMain(const std::function<void()>& mainList);

// The command line's parameters, without the program's name, as the process
// received them; set once before the program starts. Any thread.
const std::vector<std::string>& ProgramParameters();
void SetProgramParameters(std::vector<std::string> parameters);

// The help file that ProgramMain named ("" before).
const std::string& ProgramHelpFile();

}  // namespace quillora
