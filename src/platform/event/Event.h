#pragma once
// One event of a program thread's queue. The numbers of the documented events
// are the event codes; the list control's own scroll events have numbers of ours.

#include <cstdint>
#include <string>

namespace quillora {

namespace EventCode {
inline constexpr int Accepted = 0x01;
inline constexpr int NewSelection = 0x02;
inline constexpr int ScrollUp = 0x03;
inline constexpr int ScrollDown = 0x04;
inline constexpr int PageUp = 0x05;
inline constexpr int PageDown = 0x06;
inline constexpr int ScrollTop = 0x07;
inline constexpr int ScrollBottom = 0x08;
inline constexpr int ScrollDrag = 0x09;
inline constexpr int MouseUp = 0x0A;
inline constexpr int AlertKey = 0x0F;
inline constexpr int Rejected = 0x1A;
inline constexpr int Selected = 0x101;
inline constexpr int CloseWindow = 0x201;
inline constexpr int CloseDown = 0x202;
inline constexpr int OpenWindow = 0x203;
inline constexpr int LoseFocus = 0x205;
inline constexpr int GainFocus = 0x206;
inline constexpr int Notify = 0x20A;
inline constexpr int Timer = 0x20B;
inline constexpr int Completed = 0x225;
inline constexpr int Sized = 0x231;
inline constexpr int Restored = 0x232;
inline constexpr int Maximized = 0x233;
}  // namespace EventCode

// The resizer's own layout event, posted after EVENT:Sized is handled.
inline constexpr int kResizeLayoutEvent = 0x3FF;

struct Event {
  int code = 0;
  int window = 0;    // the window's id (unique in the process); 0 for none
  int control = 0;   // the control's number; 0 for a window event
  std::int64_t data = 0;  // row, tab, thumb position, check value, size, timer id, ...
  std::string text;       // entered text (UTF-8 from the display), where the event carries one
  int keyCode = 0;        // the key or mouse code that caused the event (KeyCode.h); 0 none
};

// Window sizes travel in Event::data of EVENT:Sized/Maximized/Restored as one
// number: width in the high 32 bits, height in the low 32 bits (dialog units).
inline std::int64_t PackSize(int width, int height) {
  return (static_cast<std::int64_t>(width) << 32) | static_cast<std::uint32_t>(height);
}
inline int PackedWidth(std::int64_t data) { return static_cast<int>(data >> 32); }
inline int PackedHeight(std::int64_t data) { return static_cast<int>(static_cast<std::uint32_t>(data)); }

}  // namespace quillora
