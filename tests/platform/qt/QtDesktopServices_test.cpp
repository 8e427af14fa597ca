#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

#include "QtFixture.h"
#include "platform/base/Text.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/display/qt/ImageStore.h"
#include "platform/display/qt/QtDesktopServices.h"
#include "platform/display/qt/QtStartUp.h"
#include "platform/thread/ProgramRuntime.h"
#include "platform/ui/ImageRegistry.h"

namespace quillora::testing {
namespace {

TEST_F(QtDisplayTest, ShellHandsAddressesToTheDesktop) {
  UrlCatcher catcher;
  for (const char* scheme : {"mailto", "http", "https"})
    QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
  QtShell shell;
  Start([&] {
    shell.Open("mailto:anne@example.com");
    shell.Open("www.example.com/caf\xE9");  // Windows-1252 e acute
    shell.Open("https://example.org/a?b=c");
  });
  bool done = PumpUntil([&] { return ended_.load() && catcher.opened.size() == 3; });
  for (const char* scheme : {"mailto", "http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  ASSERT_TRUE(done);
  EXPECT_EQ(catcher.opened[0], QUrl("mailto:anne@example.com"));
  EXPECT_EQ(catcher.opened[1].scheme(), "http");
  EXPECT_EQ(catcher.opened[1].host(), "www.example.com");
  EXPECT_EQ(catcher.opened[1].path(), QString::fromUtf8("/caf\xC3\xA9"));
  EXPECT_EQ(catcher.opened[2], QUrl("https://example.org/a?b=c"));
}

// What the mail program receives: one recipient field and one subject, each
// exactly the note's, whatever characters they hold.
TEST_F(QtDisplayTest, MailTargetsReachTheDesktopWithTheirFieldsWhole) {
  const struct {
    std::string address, subject;
  } cases[] = {
      {"bo@example.com", "Q&A #1 50%"},
      {"bo@example.com&cc=eve@example.com", "x&body=y?z"},
      {"ann@example.com", "Gr\xFC\xDF" "e \x80 5 + 1"},
  };
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("mailto", &catcher, "Open");
  QtShell shell;
  Start([&] {
    for (const auto& c : cases) shell.Open(MailtoTarget(c.address, c.subject));
  });
  bool done = PumpUntil([&] { return ended_.load() && catcher.opened.size() == std::size(cases); });
  QDesktopServices::unsetUrlHandler("mailto");
  ASSERT_TRUE(done);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const QUrl& url = catcher.opened[i];
    SCOPED_TRACE(cases[i].address);
    EXPECT_EQ(url.toEncoded().toStdString(), MailtoTarget(cases[i].address, cases[i].subject));
    EXPECT_EQ(url.path(QUrl::FullyDecoded).toStdString(), cases[i].address);
    QUrlQuery query(url);
    ASSERT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItems()[0].first, "subject");
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded),
              QString::fromUtf8(Cp1252ToUtf8(cases[i].subject)));
  }
}

TEST_F(QtDisplayTest, ClipboardIsEmptiedThenGivenTheText) {
  QApplication::clipboard()->setText("left over");
  QtClipboard clipboard;
  std::atomic<int> step{0};
  Start([&] {
    clipboard.SetText("Gr\xFC\xDF" "e \x80 5");  // Windows-1252: umlaut, sharp s, euro
    step = 1;
  });
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 5"));

  Start([&] { clipboard.SetText(""); });
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST(ImageStoreTest, EveryPictureTheDescriptionsNameIsDrawnAtBothSizes) {
  TestApplication();
  ImageStore images;
  for (const std::string& file : RegisteredImageFiles()) {
    for (const std::string& name : {file, "~" + file}) {
      SCOPED_TRACE(name);
      QPixmap picture = images.Picture(name);
      ASSERT_FALSE(picture.isNull());
      if (file.ends_with(".ico")) {
        QIcon icon = images.Icon(name);
        EXPECT_EQ(icon.pixmap(32).size(), QSize(32, 32));
        EXPECT_EQ(icon.pixmap(16).size(), QSize(16, 16));
        EXPECT_EQ(icon.availableSizes().size(), 2);
      }
    }
  }
  for (const char* builtIn : {"*ok", "*cancel", "*print", "*deskprint", "*delete", "*find", "*help"})
    EXPECT_FALSE(images.Icon(builtIn).isNull()) << builtIn;
  EXPECT_TRUE(images.Icon("nosuch.ico").isNull());
  EXPECT_TRUE(images.Icon("").isNull());
  // Names compare without regard to case, as the desktop's file names do.
  EXPECT_FALSE(images.Picture("VIEW.ICO").isNull());

  QCursor cursor;
  ASSERT_TRUE(images.Cursor("~hand.cur", cursor));
  EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
  EXPECT_EQ(cursor.hotSpot(), QPoint(9, 1));
  ASSERT_TRUE(images.Cursor("*wait", cursor));
  EXPECT_EQ(cursor.shape(), Qt::WaitCursor);
  EXPECT_FALSE(images.Cursor("nosuch.cur", cursor));
}

// A program that checks that its display and services are the desktop's, then
// ends with code 7.
int RunSmallProgram() {
  int argc = 1;
  char name[] = "quillora";
  char* argv[] = {name, nullptr};
  return RunWithQtDisplay(argc, argv, [] {
    WindowView view;
    view.window.id = 1;
    view.window.thread = 1;
    view.window.title = "Start";
    view.window.geometry = {0, 0, 100, 40};
    CurrentDisplay().OpenWindow(view, ThisThreadQueue());
    if (CurrentDisplay().QueryGeometry(1).width != 100) return;
    if (dynamic_cast<QtClipboard*>(&CurrentClipboard()) == nullptr) return;
    if (dynamic_cast<QtShell*>(&CurrentShell()) == nullptr) return;
    ProgramExit(7);
  });
}

// The start-up makes its own QApplication, so it runs in a process of its own.
TEST(QtStartUpDeathTest, RunsTheProgramAndReturnsItsExitCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunSmallProgram()), ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace quillora::testing
