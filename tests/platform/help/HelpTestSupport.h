#pragma once
// Shared by the help tests: the compiled notes.chm of this build, the topic
// pages the windows name, and the one QApplication of the test program.

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

namespace quillora::testing {

// The build folder: QUILLORA_BUILD_DIR when set, else the folder above the
// test program's own (test programs are built in <build>/tests).
inline std::string BuildDir() {
  const char* dir = std::getenv("QUILLORA_BUILD_DIR");
  if (dir && *dir) return dir;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
  return ec ? std::string(".") : self.parent_path().parent_path().string();
}
inline std::string CompiledHelpFile() { return BuildDir() + "/notes.chm"; }

// Every topic page the list and form windows show.
inline const std::vector<std::string>& WindowTopics() {
  static const std::vector<std::string> topics = {
      "Main.htm", "Notes Only.htm", "Current Reminders.htm", "Done Items.htm", "Everything.htm",
      "Insert.htm", "Change.htm", "Close Program.htm", "Print One Note.htm", "Delete.htm",
      "View Archive.htm", "UpdateSNotes.htm", "Archive.htm", "BrowseNotes.htm",
      "Archived Records.htm", "Close Archive.htm"};
  return topics;
}

// Created on first use on the test's main thread, kept for the whole run.
inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "test_platform_help";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace quillora::testing
