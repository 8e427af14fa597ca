#include "platform/desktop/DesktopServices.h"

#include <atomic>

#include "platform/base/Text.h"

namespace quillora {

void RecordingShell::Open(const std::string& target) {
  std::lock_guard<std::mutex> lock(mutex_);
  opened_.push_back(target);
}

std::vector<std::string> RecordingShell::Opened() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opened_;
}

void RecordingClipboard::SetText(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  text_ = text;
  ++writes_;
}

std::string RecordingClipboard::Text() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return text_;
}

int RecordingClipboard::Writes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

bool RecordingFullDragSetting::Read(std::int32_t& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!readable_) return false;
  value = value_;
  return true;
}

bool RecordingFullDragSetting::Write(std::int32_t value) {
  std::lock_guard<std::mutex> lock(mutex_);
  value_ = value;
  writes_.push_back(value);
  return true;
}

std::int32_t RecordingFullDragSetting::Value() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return value_;
}

std::vector<std::int32_t> RecordingFullDragSetting::Writes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

namespace {
RecordingShell gDefaultShell;
RecordingClipboard gDefaultClipboard;
DesktopFullDragSetting gDesktopDrag;
std::atomic<Shell*> gShell{nullptr};
std::atomic<Clipboard*> gClipboard{nullptr};
std::atomic<FullDragSetting*> gDrag{nullptr};
}  // namespace

Shell& CurrentShell() {
  Shell* s = gShell.load();
  return s ? *s : gDefaultShell;
}
Clipboard& CurrentClipboard() {
  Clipboard* c = gClipboard.load();
  return c ? *c : gDefaultClipboard;
}
FullDragSetting& CurrentFullDragSetting() {
  FullDragSetting* d = gDrag.load();
  return d ? *d : gDesktopDrag;
}
void InstallShell(Shell* shell) { gShell.store(shell); }
void InstallClipboard(Clipboard* clipboard) { gClipboard.store(clipboard); }
void InstallFullDragSetting(FullDragSetting* setting) { gDrag.store(setting); }

void ShellOpen(std::intptr_t /*window*/, const std::string& target) {
  CurrentShell().Open(std::string(TrimRight(Cut(TrimRight(target), kShellTargetLimit))));
}

}  // namespace quillora
