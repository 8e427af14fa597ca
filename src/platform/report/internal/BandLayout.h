#pragma once
// Internal to the report module: a band laid out for drawing, in thousandths
// of an inch from the band's top-left corner. Texts wrap and grow here; the
// report engine then places the band on pages, cutting it between text lines
// when it is taller than what is left of a page.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/report/ReportDescription.h"

namespace quillora::report_internal {

struct PlacedItem {
  enum class Kind { Text, Line, Box, CheckBox };
  Kind kind = Kind::Text;
  double x = 0, y = 0, width = 0, height = 0;  // Line: from (x, y) by (width, height)
  QString text;
  QFont font;
  QColor color;          // text and check colour; Line and Box: the frame (invalid: none)
  QColor fill;           // Box and a text's background (invalid: none)
  double penWidth = 0;
  int alignment = 0;     // Qt::Alignment flags for Text
  bool clip = false;     // Text: cut at its rectangle
  bool checked = false;  // CheckBox
  bool splittable = false;  // one line of a growing text: a page may end above it
};

struct BandLayout {
  std::vector<PlacedItem> items;
  double height = 0;  // as tall as the lowest item reaches, never less than declared
};

// The text a control's value source gives, already through its picture (UTF-8).
using ValueText = std::function<std::string(const ReportControl&)>;

// Lays `band` out with the report's default font and `value` for bound controls.
BandLayout LayOutBand(const ReportBand& band, const ReportFont& reportFont, const ValueText& value);

// Draws `item` with the painter's present transform.
void DrawItem(QPainter& painter, const PlacedItem& item);

// The font a report font stands for, sized in thousandths of an inch.
QFont MakeReportFont(const ReportFont& font, const ReportFont& reportFont);

}  // namespace quillora::report_internal
