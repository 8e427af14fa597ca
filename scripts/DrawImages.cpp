// Draws Quillora's icons, cursors and bitmaps as PNG files into the folder
// given as the first argument (resources/images). Run through
// scripts/draw-images.sh; the output is committed, so this only runs when an
// image is redrawn.
//
// Files are named as the window descriptions name them ("brevin.ico",
// "View.ico", "hand.cur", "notepad.bmp"; the '~' that marks a linked-in
// picture is not part of the name) and hold PNG data whatever their extension.
// Every icon is drawn on a 32-unit grid and written twice: <name> at 32 x 32
// and 16/<name> at 16 x 16. Built-in button images are builtin/<name>.png.
// The program's icon is also written for the desktop's menus into the second
// folder given (resources/desktop/icons), in the hicolor theme's sizes.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&)>;

QString gOut;

const QColor kInk(40, 40, 48);
const QColor kPaper(252, 252, 246);
const QColor kBlue(38, 96, 196);
const QColor kGreen(34, 150, 52);
const QColor kRed(206, 36, 36);
const QColor kYellow(250, 204, 60);

QPen Pen(const QColor& c, qreal w) {
  QPen p(c, w);
  p.setJoinStyle(Qt::RoundJoin);
  p.setCapStyle(Qt::RoundCap);
  return p;
}

// Draws `draw` (made on a 32-unit grid) at size x size pixels into `file`.
void WriteIcon(int size, const Draw& draw, const QString& file) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  draw(p);
  p.end();
  QDir().mkpath(QFileInfo(file).path());
  if (!image.save(file, "PNG")) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

// The program's icon for the desktop's menus, in the sizes of the hicolor
// theme: <folder>/<n>x<n>/apps/quillora.png.
void DesktopIcons(const QString& folder, const Draw& draw) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    WriteIcon(size, draw, QString("%1/%2x%2/apps/quillora.png").arg(folder).arg(size));
}

// Writes one icon at 32 and at 16 pixels.
void Icon(const QString& name, const Draw& draw) {
  const QFileInfo where(gOut + "/" + name);
  WriteIcon(32, draw, where.filePath());
  WriteIcon(16, draw, where.path() + "/16/" + where.fileName());
}

// A sheet of paper with a folded corner and a few ruled lines.
void Page(QPainter& p, QRectF r = QRectF(5, 2, 20, 27)) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 6, r.top());
  path.lineTo(r.right(), r.top() + 6);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(Pen(QColor(90, 90, 100), 2));
  p.setBrush(kPaper);
  p.drawPath(path);
  p.setBrush(QColor(215, 215, 205));
  p.drawPolygon(QPolygonF({QPointF(r.right() - 6, r.top()), QPointF(r.right() - 6, r.top() + 6),
                           QPointF(r.right(), r.top() + 6)}));
  p.setPen(Pen(QColor(120, 150, 200), 2));
  for (qreal y = r.top() + 10; y < r.bottom() - 3; y += 5) p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
}

void Pencil(QPainter& p, QPointF tip, qreal angleDeg, qreal length) {
  p.save();
  p.translate(tip);
  p.rotate(angleDeg);
  // body along +x from the tip
  p.setPen(Pen(QColor(110, 70, 20), 1.5));
  p.setBrush(QColor(255, 190, 40));
  p.drawPolygon(QPolygonF({QPointF(6, -3.5), QPointF(length, -3.5), QPointF(length, 3.5), QPointF(6, 3.5)}));
  p.setBrush(QColor(240, 200, 160));
  p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(6, -3.5), QPointF(6, 3.5)}));
  p.setBrush(QColor(236, 120, 140));
  p.drawRect(QRectF(length, -3.5, 4, 7));
  p.restore();
}

void Magnifier(QPainter& p, QPointF centre, qreal radius) {
  p.setPen(Pen(QColor(60, 60, 70), 5));
  QPointF d(radius * 0.72, radius * 0.72);
  p.drawLine(centre + d, centre + d * 2.0);
  p.setPen(Pen(QColor(60, 60, 70), 2.5));
  QRadialGradient glass(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
  glass.setColorAt(0, QColor(235, 248, 255));
  glass.setColorAt(1, QColor(140, 190, 230));
  p.setBrush(glass);
  p.drawEllipse(centre, radius, radius);
}

void Printer(QPainter& p) {
  p.setPen(Pen(QColor(70, 70, 80), 2));
  p.setBrush(kPaper);
  p.drawRect(QRectF(9, 3, 14, 10));  // paper going in
  QLinearGradient body(0, 11, 0, 24);
  body.setColorAt(0, QColor(200, 200, 210));
  body.setColorAt(1, QColor(130, 130, 145));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(3, 11, 26, 13), 3, 3);
  p.setBrush(kPaper);
  p.drawRect(QRectF(8, 20, 16, 9));  // the printed sheet
  p.setPen(Pen(kInk, 1.5));
  p.drawLine(QPointF(11, 24), QPointF(21, 24));
  p.setPen(Pen(kGreen, 3));
  p.drawPoint(QPointF(24.5, 15));
}

void Tick(QPainter& p) {
  p.setPen(Pen(QColor(20, 100, 30), 7));
  QPolygonF tick({QPointF(5, 17), QPointF(12.5, 25), QPointF(27, 7)});
  p.drawPolyline(tick);
  p.setPen(Pen(QColor(70, 200, 70), 4));
  p.drawPolyline(tick);
}

void Cross(QPainter& p, qreal inset, qreal width) {
  p.setPen(Pen(QColor(130, 10, 10), width + 3));
  p.drawLine(QPointF(inset, inset), QPointF(32 - inset, 32 - inset));
  p.drawLine(QPointF(32 - inset, inset), QPointF(inset, 32 - inset));
  p.setPen(Pen(QColor(235, 60, 50), width));
  p.drawLine(QPointF(inset, inset), QPointF(32 - inset, 32 - inset));
  p.drawLine(QPointF(32 - inset, inset), QPointF(inset, 32 - inset));
}

void Badge(QPainter& p, QPointF centre, const QColor& colour) {
  p.setPen(Pen(colour.darker(150), 1.5));
  p.setBrush(colour);
  p.drawEllipse(centre, 7, 7);
}

void Plus(QPainter& p, QPointF c) {
  Badge(p, c, kGreen);
  p.setPen(Pen(Qt::white, 3));
  p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
  p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
}

// The date picker's arrows stand on its blue band: white, as the month's
// name there is, with a dark edge that keeps them clear on a lit button face.
const QColor kArrowEdge(20, 50, 120);

// `count` triangle arrows pointing left (dir -1) or right (+1).
void Arrows(QPainter& p, int count, int dir) {
  p.setPen(Pen(kArrowEdge, 1.5));
  p.setBrush(Qt::white);
  qreal step = 9;
  qreal start = 16 - (count - 1) * step / 2;
  for (int i = 0; i < count; ++i) {
    qreal cx = start + i * step;
    qreal tipX = cx + dir * 7, backX = cx - dir * 7;
    p.drawPolygon(QPolygonF({QPointF(tipX, 16), QPointF(backX, 6), QPointF(backX, 26)}));
  }
}

// The program's own icon: a blue notebook with a quill.
void DrawProgramIcon(QPainter& p) {
  QLinearGradient cover(0, 0, 32, 32);
  cover.setColorAt(0, QColor(70, 130, 220));
  cover.setColorAt(1, QColor(25, 60, 150));
  p.setPen(Pen(QColor(15, 35, 90), 2));
  p.setBrush(cover);
  p.drawRoundedRect(QRectF(5, 3, 20, 26), 2.5, 2.5);
  p.setBrush(kPaper);
  p.setPen(Pen(QColor(15, 35, 90), 1.5));
  p.drawRect(QRectF(9, 8, 12, 7));
  p.setPen(Pen(QColor(230, 230, 240), 2));
  for (qreal y = 6; y < 28; y += 5) p.drawLine(QPointF(4, y), QPointF(7, y));
  // the quill
  QPainterPath feather;
  feather.moveTo(13, 30);
  feather.cubicTo(16, 18, 22, 8, 30, 2);
  feather.cubicTo(29, 12, 24, 22, 13, 30);
  p.setPen(Pen(QColor(120, 60, 10), 1.5));
  p.setBrush(QColor(255, 210, 70));
  p.drawPath(feather);
  p.setPen(Pen(QColor(120, 60, 10), 1.5));
  p.drawLine(QPointF(13, 30), QPointF(26, 8));
}

void DrawIcons() {
  Icon("brevin.ico", DrawProgramIcon);
  Icon("insert3.ico", [](QPainter& p) {
    Page(p, QRectF(4, 2, 20, 26));
    Plus(p, QPointF(23, 23));
  });
  Icon("chg4.ico", [](QPainter& p) {
    Page(p, QRectF(4, 2, 20, 26));
    Pencil(p, QPointF(12, 26), -45, 20);
  });
  Icon("delete4.ico", [](QPainter& p) {  // a waste bin
    p.setPen(Pen(QColor(60, 60, 70), 2));
    QLinearGradient bin(6, 0, 26, 0);
    bin.setColorAt(0, QColor(150, 155, 165));
    bin.setColorAt(0.5, QColor(225, 228, 235));
    bin.setColorAt(1, QColor(140, 145, 155));
    p.setBrush(bin);
    p.drawPolygon(QPolygonF({QPointF(7, 9), QPointF(25, 9), QPointF(23, 29), QPointF(9, 29)}));
    p.drawRoundedRect(QRectF(5, 5, 22, 4), 1.5, 1.5);
    p.drawLine(QPointF(13, 5), QPointF(14, 2.5));
    p.drawLine(QPointF(14, 2.5), QPointF(18, 2.5));
    p.drawLine(QPointF(18, 2.5), QPointF(19, 5));
    p.setPen(Pen(QColor(90, 90, 100), 1.5));
    for (qreal x : {12.0, 16.0, 20.0}) p.drawLine(QPointF(x, 13), QPointF(x, 26));
  });
  Icon("close.ico", [](QPainter& p) {  // an open door with an arrow leaving
    p.setPen(Pen(QColor(90, 55, 20), 2));
    p.setBrush(QColor(250, 245, 230));
    p.drawRect(QRectF(5, 3, 16, 26));
    p.setBrush(QColor(180, 110, 50));
    p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(14, 6), QPointF(14, 31), QPointF(5, 29)}));
    p.setPen(Pen(QColor(255, 220, 120), 2.5));
    p.drawPoint(QPointF(12, 18));
    p.setPen(Pen(kRed.darker(130), 5));
    p.drawLine(QPointF(17, 17), QPointF(27, 17));
    p.setPen(Pen(kRed, 3));
    p.drawLine(QPointF(17, 17), QPointF(27, 17));
    p.setPen(Pen(kRed.darker(130), 1.5));
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF({QPointF(31, 17), QPointF(24, 11), QPointF(24, 23)}));
  });
  Icon("padpencl.ico", [](QPainter& p) {  // a writing pad and pencil
    p.setPen(Pen(QColor(120, 100, 20), 2));
    p.setBrush(QColor(255, 245, 170));
    p.drawRect(QRectF(4, 5, 20, 24));
    p.setPen(Pen(QColor(200, 170, 80), 1.5));
    for (qreal y = 11; y < 27; y += 4) p.drawLine(QPointF(7, y), QPointF(21, y));
    p.setPen(Pen(QColor(70, 70, 80), 2));
    p.setBrush(QColor(120, 120, 130));
    p.drawRect(QRectF(3, 2, 22, 4));
    Pencil(p, QPointF(16, 28), -60, 20);
  });
  Icon("View.ico", [](QPainter& p) {  // an eye over a page
    Page(p, QRectF(6, 2, 20, 27));
    QPainterPath eye;
    eye.moveTo(2, 18);
    eye.quadTo(16, 6, 30, 18);
    eye.quadTo(16, 30, 2, 18);
    p.setPen(Pen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawPath(eye);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(16, 18), 5, 5);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(16, 18), 2, 2);
  });
  Icon("findit.ico", [](QPainter& p) {
    Page(p, QRectF(3, 2, 20, 26));
    Magnifier(p, QPointF(17, 16), 7);
  });
  Icon("QkLoad.ico", [](QPainter& p) {  // a saved query: a page with a blue arrow
    Page(p, QRectF(5, 2, 19, 26));
    p.setPen(Pen(QColor(15, 50, 120), 5.5));
    p.drawLine(QPointF(12, 22), QPointF(23, 22));
    p.setPen(Pen(kBlue, 3));
    p.drawLine(QPointF(12, 22), QPointF(23, 22));
    p.setPen(Pen(QColor(15, 50, 120), 1.5));
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({QPointF(30, 22), QPointF(22, 15), QPointF(22, 29)}));
  });
  Icon("QkQBE.ico", [](QPainter& p) {  // query by example: a funnel
    p.setPen(Pen(QColor(30, 60, 130), 2));
    QLinearGradient g(0, 4, 0, 29);
    g.setColorAt(0, QColor(120, 170, 240));
    g.setColorAt(1, QColor(40, 90, 190));
    p.setBrush(g);
    p.drawPolygon(QPolygonF({QPointF(3, 5), QPointF(29, 5), QPointF(19, 17), QPointF(19, 27), QPointF(13, 30),
                             QPointF(13, 17)}));
    p.setPen(Pen(QColor(220, 235, 255), 1.5));
    p.drawLine(QPointF(7, 8), QPointF(25, 8));
  });
  Icon("Calendar-32.ico", [](QPainter& p) {
    p.setPen(Pen(QColor(70, 70, 80), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 5, 26, 24), 2, 2);
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(3, 5, 26, 7), 2, 2);
    p.setPen(Pen(QColor(70, 70, 80), 2.5));
    p.drawLine(QPointF(10, 2.5), QPointF(10, 8));
    p.drawLine(QPointF(22, 2.5), QPointF(22, 8));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col) {
        p.setBrush(row == 1 && col == 2 ? kRed : QColor(120, 130, 150));
        p.drawRect(QRectF(6 + col * 5.5, 15 + row * 4.5, 3.5, 3));
      }
  });
  Icon("mark.ico", [](QPainter& p) {  // the reminder mark: a red flag
    p.setPen(Pen(QColor(70, 50, 30), 3));
    p.drawLine(QPointF(7, 3), QPointF(7, 30));
    QPainterPath flag;
    flag.moveTo(8, 4);
    flag.cubicTo(14, 1, 19, 8, 27, 5);
    flag.lineTo(27, 18);
    flag.cubicTo(19, 21, 14, 14, 8, 17);
    flag.closeSubpath();
    p.setPen(Pen(QColor(140, 10, 10), 2));
    p.setBrush(kRed);
    p.drawPath(flag);
  });

  // Built-in button images.
  Icon("builtin/help.png", [](QPainter& p) {
    QRadialGradient g(QPointF(12, 10), 18);
    g.setColorAt(0, QColor(110, 170, 250));
    g.setColorAt(1, QColor(25, 75, 170));
    p.setPen(Pen(QColor(15, 45, 110), 2));
    p.setBrush(g);
    p.drawEllipse(QPointF(16, 16), 14, 14);
    QFont f("DejaVu Sans");
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 28, 29), Qt::AlignCenter, "?");
  });
  Icon("builtin/ok.png", Tick);
  Icon("builtin/cancel.png", [](QPainter& p) { Cross(p, 7, 4); });
  Icon("builtin/delete.png", [](QPainter& p) { Cross(p, 5, 6.5); });
  Icon("builtin/print.png", Printer);
  Icon("builtin/deskprint.png", [](QPainter& p) {  // the desktop printer: a printer on a monitor's desk
    p.setPen(Pen(QColor(60, 60, 70), 2));
    p.setBrush(QColor(90, 140, 200));
    p.drawRect(QRectF(2, 24, 28, 5));
    p.save();
    p.translate(0, -2);
    Printer(p);
    p.restore();
  });
  Icon("builtin/find.png", [](QPainter& p) { Magnifier(p, QPointF(13, 13), 9); });
  // The year buttons' arrows run into a bar.
  Icon("builtin/prevyear.png", [](QPainter& p) {
    Arrows(p, 2, -1);
    p.setPen(Pen(kArrowEdge, 1.5));
    p.drawRect(QRectF(2, 6, 4, 20));
  });
  Icon("builtin/prevmonth.png", [](QPainter& p) { Arrows(p, 2, -1); });
  Icon("builtin/prevweek.png", [](QPainter& p) { Arrows(p, 1, -1); });
  Icon("builtin/nextweek.png", [](QPainter& p) { Arrows(p, 1, 1); });
  Icon("builtin/nextmonth.png", [](QPainter& p) { Arrows(p, 2, 1); });
  Icon("builtin/nextyear.png", [](QPainter& p) {
    Arrows(p, 2, 1);
    p.setPen(Pen(kArrowEdge, 1.5));
    p.drawRect(QRectF(26, 6, 4, 20));
  });
}

// The hand cursor: 32 x 32, the tip of the pointing finger at (9, 1) (the
// display's hot spot for "hand.cur").
void DrawHandCursor() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath hand;
  hand.moveTo(7, 3);
  hand.quadTo(9, 0, 11, 3);          // finger tip
  hand.lineTo(11, 12);
  hand.quadTo(13, 10, 15, 12.5);     // knuckles
  hand.quadTo(17, 11, 19, 13.5);
  hand.quadTo(21, 12.5, 23, 15);
  hand.lineTo(23, 22);
  hand.quadTo(22, 27, 20, 29);
  hand.lineTo(10, 29);
  hand.quadTo(6, 24, 2.5, 18.5);
  hand.quadTo(2, 15.5, 4.5, 16);
  hand.lineTo(7, 19);
  hand.closeSubpath();
  p.setPen(Pen(Qt::black, 1.5));
  p.setBrush(Qt::white);
  p.drawPath(hand);
  p.setPen(Pen(Qt::black, 1));
  p.drawLine(QPointF(15, 13), QPointF(15, 18));
  p.drawLine(QPointF(19, 14), QPointF(19, 18));
  p.end();
  image.save(gOut + "/hand.cur", "PNG");
}

// The form's background paper: a dark blue leather cover with a faint grain,
// stitched edge and ruling, so that white prompts stay readable on it.
void DrawNotepad() {
  const int w = 560, h = 480;
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, w, h);
  g.setColorAt(0, QColor(38, 62, 104));
  g.setColorAt(1, QColor(22, 38, 70));
  p.fillRect(image.rect(), g);
  // grain: a fixed pseudo-random speckle, the same every run
  unsigned seed = 12345;
  for (int i = 0; i < 9000; ++i) {
    seed = seed * 1103515245u + 12345u;
    int x = (seed >> 8) % w;
    seed = seed * 1103515245u + 12345u;
    int y = (seed >> 8) % h;
    int shade = static_cast<int>((seed >> 4) % 2);
    p.setPen(shade ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 22));
    p.drawPoint(x, y);
  }
  p.setPen(QPen(QColor(255, 255, 255, 18), 1));
  for (int y = 40; y < h - 20; y += 22) p.drawLine(24, y, w - 24, y);
  QPen stitch(QColor(200, 180, 120, 110), 1.5, Qt::DashLine);
  p.setPen(stitch);
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(9.5, 9.5, w - 19, h - 19), 10, 10);
  p.end();
  image.save(gOut + "/notepad.bmp", "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <resources/images> <resources/desktop/icons>\n", argv[0]);
    return 2;
  }
  gOut = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(gOut);
  DrawIcons();
  DrawHandCursor();
  DrawNotepad();
  DesktopIcons(QString::fromLocal8Bit(argv[2]), DrawProgramIcon);
  return 0;
}
