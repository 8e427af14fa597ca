#include "windows/WindowError.h"

#include "platform/display/Display.h"
#include "platform/display/MessageBox.h"

namespace quillora {

void ShowWindowError(const std::string& text) {
  MessageBoxRequest box;
  box.caption = "Window Error";
  box.text = text;
  box.icon = MessageIcon::Stop;
  CurrentDisplay().ShowMessage(box);
}

}  // namespace quillora
