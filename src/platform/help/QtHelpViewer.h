#pragma once
// The desktop help viewer: takes HtmlHelp requests from any thread and shows
// them in one help window on the GUI thread, which it creates on the first
// request and reuses (raised) for the next ones. Install it at start-up in the
// services' helpViewer slot. Construct and destroy it on the GUI thread.

#include <QObject>

#include <memory>
#include <string>

#include "platform/base/Status.h"
#include "platform/desktop/HelpViewer.h"

namespace quillora {

class HelpWindow;

class QtHelpViewer : public QObject, public HelpViewer {
  Q_OBJECT

 public:
  explicit QtHelpViewer(QObject* parent = nullptr);
  ~QtHelpViewer() override;

  // Any thread; returns at once. The request is shown later on the GUI
  // thread; without a QApplication it goes to DefaultHelpRecorder().
  void Show(const HelpRequest& request) override;

  // GUI thread: the help window (null before the first request is shown) and
  // what showing the last request gave (a missing file or page is shown in
  // the window and also comes back here).
  HelpWindow* Window() const { return window_.get(); }
  const Status& LastStatus() const { return last_; }

  // Where the help file `name` is looked for: a path with a folder as it
  // stands; a bare name beside the program first (the build tree), then in
  // the installed data folder `<programDir>/../share/quillora`, then in the
  // current folder. Returns the first that exists, else the place beside the
  // program. The first form asks Qt for the program's folder.
  static std::string LocateHelpFile(const std::string& name);
  static std::string LocateHelpFile(const std::string& name, const std::string& programDir);

 private:
  void ShowNow(const HelpRequest& request);

  std::unique_ptr<HelpWindow> window_;
  Status last_;
};

}  // namespace quillora
