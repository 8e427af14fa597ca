#include "platform/report/internal/BandLayout.h"

#include <QFontMetricsF>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "platform/display/WindowView.h"

namespace quillora::report_internal {

namespace {

// How far the controls below a growing text keep from its last line.
constexpr double kClearance = 40;
// The thinnest line drawn (half a point), so hairlines survive every printer.
constexpr double kThinnestPen = 7;

QColor ColorOf(int bgr) {
  if (bgr == kReportNoColor) return QColor();
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int AlignmentOf(Justify justify) {
  switch (justify) {
    case Justify::Right: return Qt::AlignRight | Qt::AlignTop;
    case Justify::Center: return Qt::AlignHCenter | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
  }
}

// Lines of `text` wrapped in `width`: each line's text. A word wider than the
// width is broken anywhere, so nothing is ever lost off the right edge.
std::vector<QString> WrapLines(const QString& text, const QFont& font, double width) {
  std::vector<QString> lines;
  QString prepared = text;
  prepared.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  prepared.replace(QChar('\r'), QChar('\n'));
  const QStringList paragraphs = prepared.split(QChar('\n'));
  for (const QString& paragraph : paragraphs) {
    if (paragraph.isEmpty()) {
      lines.emplace_back();
      continue;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(std::max(1.0, width));
      lines.push_back(paragraph.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
  }
  // Trailing empty lines of a memo take room without showing anything.
  while (!lines.empty() && lines.back().trimmed().isEmpty()) lines.pop_back();
  return lines;
}

}  // namespace

QFont MakeReportFont(const ReportFont& font, const ReportFont& reportFont) {
  const std::string& face = font.face.empty() ? reportFont.face : font.face;
  int points = font.points > 0 ? font.points : reportFont.points;
  int weight = font.weight > 0 ? font.weight : (font.face.empty() ? reportFont.weight : 400);
  QFont f(QString::fromStdString(DesktopFontFace(face)));
  // One unit is a thousandth of an inch, a point 1/72 inch.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 1000.0 / 72.0))));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  f.setItalic(font.italic || (font.face.empty() && reportFont.italic));
  f.setUnderline(font.underline || (font.face.empty() && reportFont.underline));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

BandLayout LayOutBand(const ReportBand& band, const ReportFont& reportFont, const ValueText& value) {
  struct Placed {
    const ReportControl* control;
    std::vector<PlacedItem> items;
    double top, declaredBottom, bottom;
  };
  std::vector<Placed> placed;
  placed.reserve(band.controls.size());

  for (const ReportControl& c : band.controls) {
    Placed p{&c, {}, static_cast<double>(c.y), 0, 0};
    QFont font = MakeReportFont(c.font, reportFont);
    QFontMetricsF metrics(font);
    int colorValue = c.font.color != kReportNoColor ? c.font.color : (c.font.face.empty() ? reportFont.color : kReportNoColor);
    QColor textColor = colorValue == kReportNoColor ? QColor(Qt::black) : ColorOf(colorValue);
    QColor background = c.transparent ? QColor() : ColorOf(c.fillColor);
    double width = c.width == kReportAutoSize ? -1 : c.width;
    double height = c.height == kReportAutoSize ? -1 : c.height;

    switch (c.kind) {
      case ReportControlKind::String:
      case ReportControlKind::VariableString: {
        QString text = QString::fromStdString(c.kind == ReportControlKind::String ? c.text : value(c));
        PlacedItem item;
        item.kind = PlacedItem::Kind::Text;
        item.text = text;
        item.font = font;
        item.color = textColor;
        item.fill = background;
        item.x = c.x;
        item.y = c.y;
        item.width = width >= 0 ? width : metrics.horizontalAdvance(text);
        item.height = height >= 0 ? height : metrics.height();
        item.alignment = AlignmentOf(c.justify);
        item.clip = width >= 0;
        p.items.push_back(item);
        break;
      }
      case ReportControlKind::Line:
      case ReportControlKind::Box: {
        PlacedItem item;
        item.kind = c.kind == ReportControlKind::Line ? PlacedItem::Kind::Line : PlacedItem::Kind::Box;
        item.x = c.x;
        item.y = c.y;
        item.width = std::max(0.0, width);
        item.height = std::max(0.0, height);
        item.color = c.kind == ReportControlKind::Line && c.frameColor == kReportNoColor ? QColor(Qt::black)
                                                                                       : ColorOf(c.frameColor);
        item.fill = c.kind == ReportControlKind::Box ? ColorOf(c.fillColor) : QColor();
        item.penWidth = std::max<double>(c.lineWidth, kThinnestPen);
        p.items.push_back(item);
        break;
      }
      case ReportControlKind::Check: {
        QString caption = QString::fromStdString(c.text);
        double box = metrics.ascent() * 0.8;
        PlacedItem item;
        item.kind = PlacedItem::Kind::CheckBox;
        item.text = caption;
        item.font = font;
        item.color = textColor;
        item.x = c.x;
        item.y = c.y;
        item.width = width >= 0 ? width : box * 1.6 + metrics.horizontalAdvance(caption);
        item.height = height >= 0 ? height : metrics.height();
        item.checked = value(c) == c.trueValue;
        item.penWidth = kThinnestPen;
        p.items.push_back(item);
        break;
      }
      case ReportControlKind::Text: {
        QString text = QString::fromStdString(value(c));
        double boxWidth = width >= 0 ? width : 1000;
        std::vector<QString> lines = WrapLines(text, font, boxWidth);
        double spacing = metrics.lineSpacing();
        double declared = height >= 0 ? height : spacing;
        double needed = static_cast<double>(lines.size()) * spacing;
        double shown = c.resize ? std::max(declared, needed) : declared;
        if (background.isValid()) {
          PlacedItem back;
          back.kind = PlacedItem::Kind::Box;
          back.x = c.x;
          back.y = c.y;
          back.width = boxWidth;
          back.height = shown;
          back.fill = background;
          p.items.push_back(back);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
          double top = c.y + static_cast<double>(i) * spacing;
          if (!c.resize && top + spacing > c.y + declared + 0.5) break;  // a fixed box shows what fits
          PlacedItem item;
          item.kind = PlacedItem::Kind::Text;
          item.text = lines[i];
          item.font = font;
          item.color = textColor;
          item.x = c.x;
          item.y = top;
          item.width = boxWidth;
          item.height = spacing;
          item.alignment = AlignmentOf(c.justify);
          item.splittable = c.resize;
          p.items.push_back(item);
        }
        p.declaredBottom = c.y + declared;
        p.bottom = c.y + shown;
        placed.push_back(std::move(p));
        continue;
      }
    }
    double bottom = c.y;
    for (const PlacedItem& item : p.items) bottom = std::max(bottom, item.y + item.height);
    p.declaredBottom = p.bottom = bottom;
    placed.push_back(std::move(p));
  }

  // A text that grew pushes the controls below it down, as far as needed to
  // keep them clear of its last line; controls above or beside it stay.
  std::vector<std::size_t> growers;
  for (std::size_t i = 0; i < placed.size(); ++i)
    if (placed[i].bottom > placed[i].declaredBottom) growers.push_back(i);
  std::sort(growers.begin(), growers.end(), [&](std::size_t a, std::size_t b) { return placed[a].top < placed[b].top; });
  for (std::size_t g : growers) {
    const Placed& grower = placed[g];
    double firstBelow = -1;
    for (const Placed& other : placed)
      if (&other != &grower && other.top >= grower.declaredBottom && (firstBelow < 0 || other.top < firstBelow))
        firstBelow = other.top;
    if (firstBelow < 0) continue;
    double shift = std::max(0.0, grower.bottom + kClearance - firstBelow);
    if (shift <= 0) continue;
    double edge = grower.declaredBottom;
    for (Placed& other : placed) {
      if (&other == &grower || other.top < edge) continue;
      other.top += shift;
      other.declaredBottom += shift;
      other.bottom += shift;
      for (PlacedItem& item : other.items) item.y += shift;
    }
  }

  BandLayout layout;
  layout.height = band.height;
  for (Placed& p : placed) {
    for (PlacedItem& item : p.items) {
      layout.height = std::max(layout.height, item.y + item.height);
      layout.items.push_back(std::move(item));
    }
  }
  return layout;
}

void DrawItem(QPainter& painter, const PlacedItem& item) {
  switch (item.kind) {
    case PlacedItem::Kind::Text: {
      QRectF rect(item.x, item.y, item.width, item.height);
      if (item.fill.isValid()) painter.fillRect(rect, item.fill);
      if (item.text.isEmpty()) return;
      painter.setFont(item.font);
      painter.setPen(item.color);
      int flags = item.alignment | Qt::TextSingleLine;
      if (!item.clip) flags |= Qt::TextDontClip;
      painter.drawText(rect, flags, item.text);
      return;
    }
    case PlacedItem::Kind::Line: {
      if (!item.color.isValid()) return;
      QPen pen(item.color);
      pen.setWidthF(item.penWidth);
      pen.setCapStyle(Qt::FlatCap);
      painter.setPen(pen);
      painter.drawLine(QPointF(item.x, item.y), QPointF(item.x + item.width, item.y + item.height));
      return;
    }
    case PlacedItem::Kind::Box: {
      QRectF rect(item.x, item.y, item.width, item.height);
      if (item.fill.isValid()) painter.fillRect(rect, item.fill);
      if (item.color.isValid()) {
        QPen pen(item.color);
        pen.setWidthF(item.penWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
      }
      return;
    }
    case PlacedItem::Kind::CheckBox: {
      QFontMetricsF metrics(item.font);
      double side = metrics.ascent() * 0.8;
      double top = item.y + (metrics.height() - side) / 2;
      QPen pen(item.color);
      pen.setWidthF(item.penWidth);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      QRectF box(item.x, top, side, side);
      painter.drawRect(box);
      if (item.checked) {
        QPen tick(item.color);
        tick.setWidthF(item.penWidth * 2);
        painter.setPen(tick);
        painter.drawLine(QPointF(box.left() + side * 0.2, box.top() + side * 0.55),
                         QPointF(box.left() + side * 0.42, box.bottom() - side * 0.2));
        painter.drawLine(QPointF(box.left() + side * 0.42, box.bottom() - side * 0.2),
                         QPointF(box.right() - side * 0.15, box.top() + side * 0.2));
      }
      if (!item.text.isEmpty()) {
        painter.setFont(item.font);
        painter.setPen(item.color);
        QRectF rect(item.x + side * 1.6, item.y, std::max(0.0, item.width - side * 1.6), item.height);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, item.text);
      }
      return;
    }
  }
}

}  // namespace quillora::report_internal
