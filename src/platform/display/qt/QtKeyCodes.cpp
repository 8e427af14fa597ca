#include "platform/display/qt/QtKeyCodes.h"

#include <QKeyEvent>

#include "platform/event/KeyCode.h"

namespace quillora {

namespace {

// Virtual-key numbers of the keys that are not letters, digits or F-keys.
int VirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x30 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return KeyCode::F1 + (key - Qt::Key_F1);
  static const std::pair<int, int> kKeys[] = {
      {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, KeyCode::Tab},     {Qt::Key_Backtab, KeyCode::Tab},
      {Qt::Key_Return, KeyCode::Enter}, {Qt::Key_Enter, KeyCode::Enter}, {Qt::Key_Pause, 0x13},
      {Qt::Key_Escape, KeyCode::Esc}, {Qt::Key_Space, 0x20},     {Qt::Key_PageUp, KeyCode::PageUp},
      {Qt::Key_PageDown, KeyCode::PageDown}, {Qt::Key_End, KeyCode::End}, {Qt::Key_Home, KeyCode::Home},
      {Qt::Key_Left, 0x25},      {Qt::Key_Up, KeyCode::Up},       {Qt::Key_Right, 0x27},
      {Qt::Key_Down, KeyCode::Down}, {Qt::Key_Print, 0x2C},      {Qt::Key_Insert, 0x2D},
      {Qt::Key_Delete, KeyCode::Delete}, {Qt::Key_Menu, 0x5D},
      // Punctuation keys of a US keyboard, shifted or not.
      {Qt::Key_Semicolon, 0xBA}, {Qt::Key_Colon, 0xBA},         {Qt::Key_Equal, 0xBB},
      {Qt::Key_Plus, 0xBB},      {Qt::Key_Comma, 0xBC},         {Qt::Key_Less, 0xBC},
      {Qt::Key_Minus, 0xBD},     {Qt::Key_Underscore, 0xBD},    {Qt::Key_Period, 0xBE},
      {Qt::Key_Greater, 0xBE},   {Qt::Key_Slash, 0xBF},         {Qt::Key_Question, 0xBF},
      {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_AsciiTilde, 0xC0},    {Qt::Key_BracketLeft, 0xDB},
      {Qt::Key_BraceLeft, 0xDB}, {Qt::Key_Backslash, 0xDC},     {Qt::Key_Bar, 0xDC},
      {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD}, {Qt::Key_Apostrophe, KeyCode::Quote},
      {Qt::Key_QuoteDbl, KeyCode::Quote},
      // Shifted digits reach us as their symbols.
      {Qt::Key_Exclam, 0x31},    {Qt::Key_At, 0x32},            {Qt::Key_NumberSign, 0x33},
      {Qt::Key_Dollar, 0x34},    {Qt::Key_Percent, 0x35},       {Qt::Key_AsciiCircum, 0x36},
      {Qt::Key_Ampersand, 0x37}, {Qt::Key_Asterisk, 0x38},      {Qt::Key_ParenLeft, 0x39},
      {Qt::Key_ParenRight, 0x30}};
  for (const auto& [qt, vk] : kKeys)
    if (qt == key) return vk;
  return 0;
}

}  // namespace

int KeyCodeOf(const QKeyEvent& event) {
  int vk = VirtualKey(event.key());
  if (vk == 0) return 0;
  Qt::KeyboardModifiers mods = event.modifiers();
  int code = vk;
  if (mods & Qt::ShiftModifier || event.key() == Qt::Key_Backtab) code |= KeyCode::ShiftBit;
  if (mods & Qt::ControlModifier) code |= KeyCode::CtrlBit;
  if (mods & Qt::AltModifier) code |= KeyCode::AltBit;
  return code;
}

}  // namespace quillora
