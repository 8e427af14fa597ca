#pragma once
// Shared by the report tests: the one QGuiApplication of the test program
// (page drawing needs fonts), running poppler's tools on a printed PDF, and
// simple value sources.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/UseBinding.h"
#include "support/CommandOutput.h"

namespace quillora::testing {

inline QGuiApplication& ReportTestApplication() {
  static QGuiApplication* app = [] {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "test_report";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  return *app;
}

// The text of page `page` of `pdf` (0: every page), as pdftotext reads it.
inline std::string PdfText(const std::string& pdf, int page = 0) {
  std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return CommandOutput("pdftotext -layout" + range + " '" + pdf + "' - 2>/dev/null");
}

// How many pages `pdf` has (pdfinfo), or -1.
inline int PdfPages(const std::string& pdf) {
  std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
  std::size_t at = info.find("Pages:");
  if (at == std::string::npos) return -1;
  return std::atoi(info.c_str() + at + 6);
}

// Saves the PDF's pages as PNG files "<stem>-<n>.png" under
// $QUILLORA_BUILD_DIR/screenshots (nothing when the variable is not set).
inline void SaveScreenshots(const std::string& pdf, const std::string& stem, int dpi = 60) {
  const char* build = std::getenv("QUILLORA_BUILD_DIR");
  if (!build || !*build) return;
  std::filesystem::path folder = std::filesystem::path(build) / "screenshots";
  std::filesystem::create_directories(folder);
  CommandOutput("pdftoppm -png -r " + std::to_string(dpi) + " '" + pdf + "' '" + (folder / stem).string() + "'");
}

// A value source holding a text the test changes between bands.
struct TextSource {
  std::string value;
  std::shared_ptr<UseBinding> Binding() { return BindText(&value); }
};

}  // namespace quillora::testing
