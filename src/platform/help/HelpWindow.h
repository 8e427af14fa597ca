#pragma once
// The help window: shows pages of one compiled help file, follows the links
// between them, and offers the file's table of contents with Back and
// Forward. A top-level window of its own, owned by no program window and
// never modal. GUI thread only.

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Status.h"
#include "platform/help/HelpFile.h"

class QPushButton;
class QTextBrowser;

namespace quillora {

class HelpBrowser;

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  ~HelpWindow() override;

  // Opens the help file at `path`, replacing the one shown. On failure the
  // window says so in place of a page and the error comes back.
  Status OpenFile(const std::string& path);
  // The path given to the last OpenFile that succeeded; empty when none.
  const std::string& FilePath() const { return filePath_; }

  // Shows `topic` ("Main.htm", may carry "#anchor"); an empty topic shows the
  // file's default page. A page the file lacks is reported in the window.
  Status ShowTopic(const std::string& topic);
  // Shows the file's table of contents.
  Status ShowContents();

  // The page shown, as "/Main.htm" (the contents as its file's path); empty
  // when an error is shown.
  std::string CurrentPage() const;
  // The text of what is shown, without markup.
  QString PageText() const;
  QTextBrowser* Browser() const;

 protected:
  // Escape closes the window, as its close box does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowError(const Status& status);
  void UpdateTitle();

  std::optional<HelpFile> file_;
  std::string filePath_;
  HelpBrowser* browser_ = nullptr;
  QPushButton* contents_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* forward_ = nullptr;
};

}  // namespace quillora
