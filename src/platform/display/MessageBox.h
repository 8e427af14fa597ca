#pragma once
// Message boxes: their buttons (bit codes, the same code comes back as the
// answer) and icons.

#include <string>
#include <vector>

namespace quillora {

namespace Button {
inline constexpr int Ok = 1;
inline constexpr int Yes = 2;
inline constexpr int No = 4;
inline constexpr int Abort = 8;
inline constexpr int Retry = 16;
inline constexpr int Ignore = 32;
inline constexpr int Cancel = 64;
inline constexpr int Help = 128;
}  // namespace Button

enum class MessageIcon { None, Question, Exclamation, Stop, Information };

struct MessageBoxRequest {
  std::string caption;      // Windows-1252, as the program holds it
  std::string text;         // "|" stands for a line break
  int buttons = Button::Ok; // a set of Button codes
  int defaultButton = Button::Ok;
  MessageIcon icon = MessageIcon::None;
};

// The captions of the buttons in `buttons`, in display order ("OK", "&Yes", ...).
std::vector<std::string> ButtonCaptions(int buttons);

// The text with every "|" turned into a line break.
std::string MessageLines(const std::string& text);

}  // namespace quillora
