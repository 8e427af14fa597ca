#pragma once
// The desktop style, drawing in one palette per colouring. Every widget given
// colours of its own holds a palette object of its own, even where the
// colours are the same, and the style keeps the drawings it makes (button
// faces, frames, scroll bars) in the shared pixmap cache under the palette
// object they were drawn in. Without this each window that opens would add
// copies of the same drawings until the cache is full. GUI thread only.

#include <QProxyStyle>
#include <vector>

namespace quillora {

class SharedPaletteStyle : public QProxyStyle {
  Q_OBJECT
 public:
  // Draws as `base` (owned; null: the desktop's default style).
  explicit SharedPaletteStyle(QStyle* base = nullptr);

  // Makes the application's style a SharedPaletteStyle around the style it
  // has now, unless it is one already.
  static void Install();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;

 private:
  // The palette object kept for the colours of `palette`.
  const QPalette& Shared(const QPalette& palette) const;
  // Runs `draw` with the option's palette swapped for the kept one of the
  // same colours, then gives the option its own palette back.
  template <class Draw>
  void InSharedPalette(const QStyleOption* option, Draw draw) const;

  // Most recently used first; a few dozen colourings at most in practice.
  mutable std::vector<QPalette> palettes_;
  static constexpr std::size_t kMostPalettes = 64;
};

}  // namespace quillora
