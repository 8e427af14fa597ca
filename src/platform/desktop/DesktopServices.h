#pragma once
// The desktop's services that the program uses: the shell that opens web and
// "mailto:" addresses, the clipboard, and the full-window-drag setting. Each
// is an interface with a desktop implementation (installed at start-up by the
// Qt layer). Until one is installed, the shell and the clipboard record what
// they are given in built-in RecordingShell and RecordingClipboard objects.
// Thread-safe to call.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora {

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens `target` with the desktop's default program for it. Failures are the
  // desktop's: nothing comes back.
  virtual void Open(const std::string& target) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Empties the clipboard, then puts `text` (Windows-1252) on it as plain text;
  // an empty text leaves it empty.
  virtual void SetText(const std::string& text) = 0;
};

// The desktop's "show window contents while dragging" setting.
class FullDragSetting {
 public:
  virtual ~FullDragSetting() = default;
  // Reads the setting into `value` (1 = on); false when it cannot be read.
  virtual bool Read(std::int32_t& value) = 0;
  // Sets the setting (0 off, 1 on); false when it cannot be set.
  virtual bool Write(std::int32_t value) = 0;
};

// Linux desktops have no such setting: it reads as off, and is never written.
class DesktopFullDragSetting : public FullDragSetting {
 public:
  bool Read(std::int32_t& value) override {
    value = 0;
    return true;
  }
  bool Write(std::int32_t) override { return false; }
};

class RecordingShell : public Shell {
 public:
  void Open(const std::string& target) override;
  std::vector<std::string> Opened() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;  // guarded by mutex_
};

class RecordingClipboard : public Clipboard {
 public:
  void SetText(const std::string& text) override;
  std::string Text() const;
  int Writes() const;

 private:
  mutable std::mutex mutex_;
  std::string text_;  // guarded by mutex_
  int writes_ = 0;    // guarded by mutex_
};

// The installed ones: the services' shell, clipboard and fullDragSetting
// slots (platform/base/Services.h). Until something is installed, the shell
// and the clipboard record into built-in doubles and the drag setting is the
// desktop's (off).
Shell& CurrentShell();
Clipboard& CurrentClipboard();
FullDragSetting& CurrentFullDragSetting();

// Hands `target` to the shell: trailing blanks removed, cut to 255 characters.
// `window` is the caller's window handle (kept for the desktop's sake; the
// shell opens the target whatever it is).
void ShellOpen(std::intptr_t window, const std::string& target);

inline constexpr std::size_t kShellTargetLimit = 255;

// A "mailto:" target for `address` (Windows-1252, trailing blanks ignored)
// with, when given, a "?subject=" of `subject`. Both are percent-encoded as
// UTF-8, so that no character of theirs ("&", "?", "#", "%", blanks) can end
// the field early or add a header; '@' and the ',' between several addresses
// stay as they are. Whole characters are dropped from the end of the subject,
// then of the address, until the target fits the shell's limit, so that the
// cut never splits an escape.
std::string MailtoTarget(std::string_view address, std::optional<std::string_view> subject = std::nullopt);

}  // namespace quillora
