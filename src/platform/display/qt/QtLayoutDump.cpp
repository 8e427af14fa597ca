#include "platform/display/qt/QtLayoutDump.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/display/qt/QtListControl.h"
#include "platform/display/qt/QtWindow.h"

namespace quillora {

namespace {
constexpr const char* kFolderVariable = "QUILLORA_LAYOUT_DUMP";
// Changes within this many milliseconds make one write.
constexpr int kCoalesceMs = 30;

// Tabs and line ends would break a line of the file.
QString Flat(QString text) {
  text.replace('\t', ' ');
  text.replace('\n', ' ');
  text.replace('\r', ' ');
  return text;
}
}  // namespace

std::unique_ptr<QtLayoutDump> QtLayoutDump::FromEnvironment() {
  const char* folder = std::getenv(kFolderVariable);
  if (!folder || !*folder) return nullptr;
  return std::make_unique<QtLayoutDump>(QString::fromLocal8Bit(folder));
}

QtLayoutDump::QtLayoutDump(QString folder) : folder_(std::move(folder)) {
  QDir().mkpath(folder_);
  qApp->installEventFilter(this);
}

QtLayoutDump::~QtLayoutDump() {
  if (qApp) qApp->removeEventFilter(this);
}

bool QtLayoutDump::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A list's rows and highlight, an entry's text: what is painted anew.
  if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show && type != QEvent::Hide &&
      type != QEvent::EnabledChange && type != QEvent::Paint)
    return false;
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  auto* window = qobject_cast<QtWindow*>(widget->window());
  if (!window) return false;
  if (widget == window && type == QEvent::Hide) {
    pending_.erase(QPointer<QtWindow>(window));
    QFile::remove(FileOf(*window));
    return false;
  }
  WriteSoon(window);
  return false;
}

void QtLayoutDump::WriteSoon(QtWindow* window) {
  pending_.insert(QPointer<QtWindow>(window));
  if (scheduled_) return;
  scheduled_ = true;
  // Once the present round of moves is over: one file per window, not one
  // per control moved.
  QTimer::singleShot(kCoalesceMs, this, [this] { WritePending(); });
}

void QtLayoutDump::WritePending() {
  scheduled_ = false;
  std::set<QPointer<QtWindow>> windows;
  windows.swap(pending_);
  for (const QPointer<QtWindow>& window : windows)
    if (window && window->isVisible()) Write(*window);
}

QString QtLayoutDump::FileOf(const QtWindow& window) const {
  return folder_ + "/" + QString::number(window.Id()) + ".txt";
}

void QtLayoutDump::Write(QtWindow& window) {
  QWidget* canvas = window.centralWidget();
  if (!canvas) return;
  // Each control's own widget, by number.
  std::map<int, QWidget*> widgets;
  for (QWidget* child : canvas->findChildren<QWidget*>()) {
    int number = window.ControlOf(child);
    if (number != 0 && window.ControlWidget(number) == child) widgets[number] = child;
  }
  // Written beside its place and renamed over it: a reader sees the whole
  // file, old or new. Nothing is synced to the disk: the file serves a
  // reader on this machine while the program runs.
  const QString path = FileOf(window), written = path + ".new";
  QFile file(written);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
  QTextStream out(&file);
  out << "window\t" << Flat(window.windowTitle()) << '\t' << canvas->width() << '\t' << canvas->height() << '\t'
      << (window.isMaximized() ? 1 : 0) << '\t' << canvas->mapToGlobal(QPoint(0, 0)).x() << '\t'
      << canvas->mapToGlobal(QPoint(0, 0)).y() << '\n';
  for (const auto& [number, widget] : widgets) {
    const ControlView* view = window.ShownControl(number);
    if (!view) continue;
    QRect place(widget->mapTo(canvas, QPoint(0, 0)), widget->size());
    out << number << '\t' << static_cast<int>(view->kind) << '\t' << Flat(QString::fromStdString(view->label)) << '\t'
        << place.x() << '\t' << place.y() << '\t' << place.width() << '\t' << place.height() << '\t'
        << (widget->isVisibleTo(&window) ? 1 : 0) << '\t' << (widget->isEnabled() ? 1 : 0);
    if (auto* entry = qobject_cast<QLineEdit*>(widget)) out << '\t' << Flat(entry->text());
    if (auto* list = qobject_cast<QtListControl*>(widget)) {
      const std::vector<ListRow>& rows = list->Rows();
      QStringList highlighted;
      if (list->Highlighted() >= 1 && list->Highlighted() <= static_cast<int>(rows.size()))
        for (const ListCell& cell : rows[static_cast<std::size_t>(list->Highlighted() - 1)].cells)
          highlighted << QString::fromStdString(cell.text);
      QRect last = list->ShownRowRect(static_cast<int>(rows.size()));
      last.translate(place.topLeft());
      out << '\t' << rows.size() << '\t' << list->VisibleRows() << '\t' << list->Highlighted() << '\t'
          << Flat(highlighted.join('|')) << '\t' << last.x() << '\t' << last.y() << '\t' << last.width() << '\t'
          << last.height();
    }
    out << '\n';
  }
  out.flush();
  file.close();
  std::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData());
}

}  // namespace quillora
