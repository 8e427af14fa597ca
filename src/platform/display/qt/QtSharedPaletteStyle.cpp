#include "platform/display/qt/QtSharedPaletteStyle.h"

#include <QApplication>
#include <QStyleOption>
#include <algorithm>

namespace quillora {

SharedPaletteStyle::SharedPaletteStyle(QStyle* base) : QProxyStyle(base) {}

void SharedPaletteStyle::Install() {
  QStyle* current = QApplication::style();
  if (qobject_cast<SharedPaletteStyle*>(current)) return;
  // The present style becomes the new one's base and child, so that the
  // application, which deletes a replaced style it owns, keeps it.
  QApplication::setStyle(new SharedPaletteStyle(current));
}

const QPalette& SharedPaletteStyle::Shared(const QPalette& palette) const {
  auto known = std::find_if(palettes_.begin(), palettes_.end(),
                            [&](const QPalette& p) { return p.isCopyOf(palette) || p == palette; });
  if (known == palettes_.end()) {
    if (palettes_.size() == kMostPalettes) palettes_.pop_back();
    palettes_.insert(palettes_.begin(), palette);
  } else {
    std::rotate(palettes_.begin(), known, known + 1);
  }
  return palettes_.front();
}

template <class Draw>
void SharedPaletteStyle::InSharedPalette(const QStyleOption* option, Draw draw) const {
  if (!option) {
    draw();
    return;
  }
  // Options are the caller's own temporaries; the palette is put back as it
  // was, its colour group included.
  auto* changed = const_cast<QStyleOption*>(option);
  QPalette own = changed->palette;
  changed->palette = Shared(own);
  changed->palette.setCurrentColorGroup(own.currentColorGroup());
  draw();
  changed->palette = own;
}

void SharedPaletteStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const {
  InSharedPalette(option, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
}

void SharedPaletteStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
  InSharedPalette(option, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
}

void SharedPaletteStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const {
  InSharedPalette(option, [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
}

}  // namespace quillora
