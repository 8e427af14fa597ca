#pragma once
// Key codes: the desktop's virtual-key code of the key plus modifier bits
// (Shift 0x100, Ctrl 0x200, Alt 0x400); mouse buttons have codes of their own.

namespace quillora {

namespace KeyCode {
inline constexpr int ShiftBit = 0x100;
inline constexpr int CtrlBit = 0x200;
inline constexpr int AltBit = 0x400;

inline constexpr int MouseLeft = 0x01;
inline constexpr int MouseRight = 0x02;
inline constexpr int MouseLeft2 = 0x81;   // double click
inline constexpr int MouseRight2 = 0x82;  // double click

inline constexpr int Tab = 0x09;
inline constexpr int Enter = 0x0D;
inline constexpr int Esc = 0x1B;
inline constexpr int PageUp = 0x21;
inline constexpr int PageDown = 0x22;
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Up = 0x26;
inline constexpr int Down = 0x28;
inline constexpr int Delete = 0x2E;
inline constexpr int F1 = 0x70;
inline constexpr int F12 = 0x7B;
inline constexpr int Quote = 0xDE;
inline constexpr int Recall = CtrlBit | Quote;  // 734
// Ctrl+H recalls too: the message ChangedByAnotherStationRecall tells the
// user to press it.
inline constexpr int RecallAlternate = CtrlBit | 0x48;
// Not a key of its own: alerted on a control, every key that types a
// printable character while the control has the focus (a letter in either
// case, a digit, a blank, punctuation, a letter of another layout) comes as
// EVENT:AlertKey with this code and the character (UTF-8) in Event::text.
inline constexpr int TypedCharacter = 0x10000;
}  // namespace KeyCode

// The key without its modifier bits.
inline int KeyWithoutModifiers(int code) { return code & 0xFF; }

}  // namespace quillora
