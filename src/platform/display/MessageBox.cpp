#include "platform/display/MessageBox.h"

namespace quillora {

std::vector<std::string> ButtonCaptions(int buttons) {
  static const std::pair<int, const char*> kCaptions[] = {
      {Button::Ok, "OK"},         {Button::Yes, "&Yes"},       {Button::No, "&No"},
      {Button::Abort, "&Abort"},  {Button::Retry, "&Retry"},   {Button::Ignore, "&Ignore"},
      {Button::Cancel, "Cancel"}, {Button::Help, "&Help"}};
  std::vector<std::string> out;
  for (const auto& [code, caption] : kCaptions)
    if (buttons & code) out.emplace_back(caption);
  return out;
}

std::string MessageLines(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == '|') c = '\n';
  return out;
}

}  // namespace quillora
