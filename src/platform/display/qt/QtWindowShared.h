#pragma once
// What the window and its control adapters share: text conversions between
// the program's UTF-8 and Qt, and which controls take the focus. GUI thread only.

#include <QString>
#include <string>

#include "platform/display/WindowView.h"
#include "platform/display/qt/QtControlWidgets.h"

namespace quillora {

inline QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
inline std::string S(const QString& text) { return text.toStdString(); }

// Multi-line texts travel with CR LF line ends, as the records hold them.
inline QString FromStoredLines(const std::string& text) { return WithPlainLineEnds(Q(text)); }
inline std::string ToStoredLines(const QString& text) {
  QString out = text;
  out.replace(QChar('\n'), QStringLiteral("\r\n"));
  return S(out);
}

inline std::string WithoutAmpersands(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '&') out.push_back(c);
  return out;
}

// The kinds of control that take the keyboard focus.
inline bool TakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Button: case ControlKind::Check:
    case ControlKind::Radio: case ControlKind::List: case ControlKind::Spin: case ControlKind::Combo:
    case ControlKind::DropCombo: case ControlKind::DropList:
      return true;
    default:
      return false;
  }
}

}  // namespace quillora
