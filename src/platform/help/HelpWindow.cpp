#include "platform/help/HelpWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/base/Text.h"
#include "platform/help/HelpContents.h"

namespace quillora {

namespace {

constexpr const char* kScheme = "help";
constexpr const char* kWindowTitle = "Quillora Help";

QUrl PageUrl(const std::string& page) {
  QUrl url;
  url.setScheme(kScheme);
  const std::string path = HelpFile::NormalPath(page);
  const std::size_t hash = path.find('#');
  url.setPath(QString::fromUtf8(path.substr(0, hash)));
  if (hash != std::string::npos) url.setFragment(QString::fromUtf8(path.substr(hash + 1)));
  return url;
}

bool IsSitemap(const std::string& path) {
  return path.size() > 4 && EqualNoCase(std::string_view(path).substr(path.size() - 4), ".hhc");
}

QString ErrorPage(const QString& text) {
  return QStringLiteral("<html><body><h2>Help</h2><p>%1</p></body></html>").arg(text.toHtmlEscaped());
}

}  // namespace

// Reads every page, picture and link target from the open help file.
class HelpBrowser : public QTextBrowser {
 public:
  explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenExternalLinks(false);
    setOpenLinks(true);
  }
  void SetFile(const HelpFile* file) { file_ = file; }

  QVariant loadResource(int type, const QUrl& name) override {
    if (!file_ || name.scheme() != QLatin1String(kScheme)) return {};
    const std::string path = name.path().toStdString();
    Result<std::string> bytes = file_->Read(path);
    if (type == QTextDocument::HtmlResource) {
      if (!bytes.ok()) return ErrorPage(QString::fromStdString(bytes.status().text()));
      if (IsSitemap(path)) {
        const std::string title = file_->Title().empty() ? kWindowTitle : file_->Title();
        return QString::fromStdString(ContentsPage(bytes.value(), title + " - Contents"));
      }
      return QString::fromUtf8(bytes->data(), qsizetype(bytes->size()));
    }
    if (!bytes.ok()) return {};
    return QByteArray(bytes->data(), qsizetype(bytes->size()));
  }

 private:
  const HelpFile* file_ = nullptr;
};

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(kWindowTitle);
  browser_ = new HelpBrowser(this);
  contents_ = new QPushButton(tr("Contents"), this);
  back_ = new QPushButton(tr("Back"), this);
  forward_ = new QPushButton(tr("Forward"), this);
  back_->setEnabled(false);
  forward_->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents_);
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_, 1);

  // A contents page that cannot be shown says so in the window itself.
  connect(contents_, &QPushButton::clicked, this, [this] { (void)ShowContents(); });
  connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });
  resize(640, 480);
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

Status HelpWindow::OpenFile(const std::string& path) {
  browser_->SetFile(nullptr);
  file_.reset();
  filePath_.clear();
  browser_->clearHistory();
  Result<HelpFile> opened = HelpFile::Open(path);
  if (!opened.ok()) {
    ShowError(opened.status());
    return opened.status();
  }
  file_.emplace(std::move(opened.value()));
  filePath_ = path;
  browser_->SetFile(&*file_);
  return Status::Ok();
}

Status HelpWindow::ShowTopic(const std::string& topic) {
  if (!file_) {
    const Status none = Status::Error(HelpCode::NotFound, "No help file is open.");
    ShowError(none);
    return none;
  }
  std::string page = topic.empty() ? file_->DefaultTopic() : topic;
  if (page.empty()) return ShowContents();
  const std::string path = page.substr(0, page.find('#'));
  if (!file_->Contains(path)) {
    const Status missing =
        Status::Error(HelpCode::NoSuchPage, "The page " + path + " is not in the help file " + filePath_ + ".");
    ShowError(missing);
    return missing;
  }
  browser_->setSource(PageUrl(page), QTextDocument::HtmlResource);
  return Status::Ok();
}

Status HelpWindow::ShowContents() {
  if (!file_) {
    const Status none = Status::Error(HelpCode::NotFound, "No help file is open.");
    ShowError(none);
    return none;
  }
  if (file_->ContentsFile().empty() || !file_->Contains(file_->ContentsFile())) {
    // A file without a table of contents opens on its default page instead.
    if (!file_->DefaultTopic().empty()) return ShowTopic(file_->DefaultTopic());
    const Status missing =
        Status::Error(HelpCode::NoSuchPage, "The help file " + filePath_ + " has no table of contents.");
    ShowError(missing);
    return missing;
  }
  browser_->setSource(PageUrl(file_->ContentsFile()), QTextDocument::HtmlResource);
  return Status::Ok();
}

std::string HelpWindow::CurrentPage() const {
  const QUrl source = browser_->source();
  if (source.scheme() != QLatin1String(kScheme)) return {};
  return source.path().toStdString();
}

QString HelpWindow::PageText() const { return browser_->toPlainText(); }

QTextBrowser* HelpWindow::Browser() const { return browser_; }

void HelpWindow::ShowError(const Status& status) {
  browser_->setSource(QUrl());
  browser_->setHtml(ErrorPage(QString::fromStdString(status.text())));
  setWindowTitle(kWindowTitle);
}

void HelpWindow::UpdateTitle() {
  QString title = file_ && !file_->Title().empty() ? QString::fromStdString(file_->Title())
                                                   : QString::fromLatin1(kWindowTitle);
  // A page whose own title already names the help file ("Quillora Help",
  // "Quillora Help - Contents") is not named twice.
  const QString page = browser_->documentTitle();
  if (page == title || page.startsWith(title + QStringLiteral(" - ")))
    title = page;
  else if (!page.isEmpty())
    title += QStringLiteral(" - ") + page;
  setWindowTitle(title);
}

}  // namespace quillora
