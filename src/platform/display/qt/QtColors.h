#pragma once
// Colours as the program holds them (0x00BBGGRR) for Qt.

#include <QColor>

namespace quillora {

inline QColor ColorFromBgr(int bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

}  // namespace quillora
