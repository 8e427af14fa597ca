#pragma once
// A settings store bound to "QVX3.INI" in a fresh config folder
// ($XDG_CONFIG_HOME points at a temporary folder while the test runs).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "framework/SettingsStore.h"
#include "support/TempDir.h"

namespace quillora {

class SettingsStoreTest : public ::testing::Test {
 protected:
  SettingsStoreTest() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
    setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    store_.SettingsInit("QVX3.INI", 0, 0);
  }
  ~SettingsStoreTest() override {
    if (oldXdg_) setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }

  std::filesystem::path Folder() const { return config_.path() / "quillora"; }
  std::filesystem::path File() const { return Folder() / "QVX3.INI"; }

  std::string FileText() const {
    std::ifstream in(File(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  void WriteFile(const std::string& text) const {
    std::filesystem::create_directories(Folder());
    std::ofstream(File(), std::ios::binary) << text;
  }

  testing::TempDir config_;
  std::optional<std::string> oldXdg_;
  SettingsStore store_;
};

}  // namespace quillora
