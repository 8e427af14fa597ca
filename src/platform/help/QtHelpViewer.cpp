#include "platform/help/QtHelpViewer.h"

#include <QApplication>
#include <QMetaObject>

#include <filesystem>

#include "platform/help/HelpWindow.h"

namespace quillora {

namespace {
// Where `cmake --install` puts the help file, relative to the program's
// folder's parent (bin/quillora, share/quillora/notes.chm).
constexpr const char* kInstalledDataFolder = "share/quillora";
}  // namespace

QtHelpViewer::QtHelpViewer(QObject* parent) : QObject(parent) {}

QtHelpViewer::~QtHelpViewer() = default;

void QtHelpViewer::Show(const HelpRequest& request) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    DefaultHelpRecorder().Show(request);
    return;
  }
  // Queued even on the GUI thread: the caller never waits for the window.
  QMetaObject::invokeMethod(this, [this, request] { ShowNow(request); }, Qt::QueuedConnection);
}

std::string QtHelpViewer::LocateHelpFile(const std::string& name) {
  return LocateHelpFile(name, QCoreApplication::applicationDirPath().toStdString());
}

std::string QtHelpViewer::LocateHelpFile(const std::string& name, const std::string& programDir) {
  namespace fs = std::filesystem;
  const fs::path given(name);
  if (given.has_parent_path()) return name;
  const fs::path besideProgram = fs::path(programDir) / given;
  const fs::path installed = fs::path(programDir).parent_path() / kInstalledDataFolder / given;
  std::error_code ec;
  if (fs::is_regular_file(besideProgram, ec)) return besideProgram.string();
  if (fs::is_regular_file(installed, ec)) return installed.lexically_normal().string();
  if (fs::is_regular_file(given, ec)) return fs::absolute(given, ec).string();
  return besideProgram.string();
}

void QtHelpViewer::ShowNow(const HelpRequest& request) {
  if (!window_) window_ = std::make_unique<HelpWindow>();
  const HelpPath where = SplitHelpPath(request.path);
  const std::string file = LocateHelpFile(where.file);
  last_ = Status::Ok();
  if (window_->FilePath() != file) last_ = window_->OpenFile(file);
  if (last_.ok()) {
    last_ = request.command == kHelpTableOfContents ? window_->ShowContents()
                                                    : window_->ShowTopic(where.topic);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}

}  // namespace quillora
