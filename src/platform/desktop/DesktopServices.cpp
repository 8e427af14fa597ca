#include "platform/desktop/DesktopServices.h"


#include "platform/base/Services.h"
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

namespace {
RecordingShell gDefaultShell;
RecordingClipboard gDefaultClipboard;
DesktopFullDragSetting gDesktopDrag;
}  // namespace

Shell& CurrentShell() {
  Shell* s = InstalledServices().shell;
  return s ? *s : gDefaultShell;
}
Clipboard& CurrentClipboard() {
  Clipboard* c = InstalledServices().clipboard;
  return c ? *c : gDefaultClipboard;
}
FullDragSetting& CurrentFullDragSetting() {
  FullDragSetting* d = InstalledServices().fullDragSetting;
  return d ? *d : gDesktopDrag;
}
void ShellOpen(std::intptr_t /*window*/, const std::string& target) {
  CurrentShell().Open(std::string(TrimRight(Cut(TrimRight(target), kShellTargetLimit))));
}

namespace {

// The escapes of one Windows-1252 character: itself when it may stand in the
// field as it is, else each byte of its UTF-8 as %XX.
std::string Escaped(char c, bool inAddress) {
  const unsigned char u = static_cast<unsigned char>(c);
  const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                     u == '.' || u == '_' || u == '~' || (inAddress && (u == '@' || u == ','));
  if (plain) return std::string(1, c);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : Cp1252ToUtf8(std::string_view(&c, 1))) {
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
  return out;
}

// The field's characters as escapes, one entry per character.
std::vector<std::string> EscapedField(std::string_view text, bool inAddress) {
  std::vector<std::string> out;
  for (char c : TrimRight(text)) out.push_back(Escaped(c, inAddress));
  return out;
}

}  // namespace

std::string MailtoTarget(std::string_view address, std::optional<std::string_view> subject) {
  static constexpr std::string_view kScheme = "mailto:", kSubject = "?subject=";
  std::vector<std::string> to = EscapedField(address, true);
  std::vector<std::string> about = subject ? EscapedField(*subject, false) : std::vector<std::string>();
  std::size_t length = kScheme.size() + (subject ? kSubject.size() : 0);
  for (const std::string& e : to) length += e.size();
  for (const std::string& e : about) length += e.size();
  for (auto* field : {&about, &to}) {
    while (length > kShellTargetLimit && !field->empty()) {
      length -= field->back().size();
      field->pop_back();
    }
  }
  std::string target(kScheme);
  for (const std::string& e : to) target += e;
  if (subject) {
    target += kSubject;
    for (const std::string& e : about) target += e;
  }
  return target;
}

}  // namespace quillora
