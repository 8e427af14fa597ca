#pragma once
// The desktop services on Qt: the shell opens through the desktop's default
// programs, the clipboard is the desktop's. Program threads call them; the work
// is handed to the GUI thread and the calls return at once.

#include "platform/desktop/DesktopServices.h"

namespace quillora {

// Opens web addresses, "mailto:" addresses and files with the desktop's
// default program (QDesktopServices::openUrl). `target` is Windows-1252.
class QtShell : public Shell {
 public:
  void Open(const std::string& target) override;
};

// The desktop clipboard: emptied, then given the text (Windows-1252) as plain
// text; an empty text leaves it empty.
class QtClipboard : public Clipboard {
 public:
  void SetText(const std::string& text) override;
};

}  // namespace quillora
