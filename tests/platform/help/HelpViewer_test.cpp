// The help viewer: HtmlHelp requests from program threads, the help window
// on the compiled notes.chm, links between its pages, its contents, and what
// it shows when a file or page is missing.

#include "platform/help/HelpWindow.h"
#include "platform/help/QtHelpViewer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPixmap>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>
#include <thread>

#include "HelpTestSupport.h"
#include "support/TempDir.h"
#include "platform/desktop/HelpViewer.h"
#include "platform/help/HelpContents.h"
#include "support/ScopedServices.h"

namespace quillora {
namespace {

using testing::CompiledHelpFile;
using testing::TestApplication;

TEST(HtmlHelpTest, RequestsReachTheInstalledViewerWithTheirExactTexts) {
  RecordingHelpViewer viewer;
  testing::ScopedServices viewerInstalled({.helpViewer = &viewer});
  HtmlHelp("notes.chm::/Close Program.htm", kHelpDisplayTopic);
  std::thread program([] { HtmlHelp("notes.chm", kHelpTableOfContents); });
  program.join();
  viewerInstalled.Restore();
  const std::vector<HelpRequest> expected = {{"notes.chm::/Close Program.htm", kHelpDisplayTopic},
                                             {"notes.chm", kHelpTableOfContents}};
  EXPECT_EQ(viewer.Requests(), expected);

  // With nothing installed the built-in recorder keeps them.
  DefaultHelpRecorder().Clear();
  HtmlHelp("notes.chm::/Main.htm", kHelpDisplayTopic);
  EXPECT_EQ(DefaultHelpRecorder().Requests(),
            (std::vector<HelpRequest>{{"notes.chm::/Main.htm", kHelpDisplayTopic}}));
}

TEST(HtmlHelpTest, SplitHelpPathSeparatesFileAndTopic) {
  struct Case {
    const char* path;
    const char* file;
    const char* topic;
  };
  for (const Case& c : {Case{"notes.chm::/Main.htm", "notes.chm", "Main.htm"},
                        Case{"notes.chm::/Close Program.htm", "notes.chm", "Close Program.htm"},
                        Case{"notes.chm", "notes.chm", ""},
                        Case{"/opt/q/notes.chm::/", "/opt/q/notes.chm", ""},
                        Case{"", "", ""}}) {
    const HelpPath split = SplitHelpPath(c.path);
    EXPECT_EQ(split.file, c.file) << c.path;
    EXPECT_EQ(split.topic, c.topic) << c.path;
  }
}

TEST(HelpContentsTest, SitemapBecomesNestedLinks) {
  const std::string sitemap = R"(<HTML><BODY><UL>
<LI><OBJECT type="text/sitemap"><param name="Name" value="The main window"><param name="Local" value="Main.htm"></OBJECT>
<UL><LI><OBJECT type="text/sitemap"><param name="Local" value="Notes Only.htm"><param name="Name" value="Notes Only"></OBJECT></UL>
<LI><OBJECT type="text/sitemap"><param name="Name" value="A heading"></OBJECT>
</UL></BODY></HTML>)";
  const std::string page = ContentsPage(sitemap, "Quillora Help - Contents");
  EXPECT_NE(page.find("<title>Quillora Help - Contents</title>"), std::string::npos);
  const std::size_t main = page.find("<li><a href=\"Main.htm\">The main window</a></li>");
  const std::size_t inner = page.find("<ul>\n<li><a href=\"Notes Only.htm\">Notes Only</a></li>\n</ul>");
  EXPECT_NE(main, std::string::npos) << page;
  EXPECT_NE(inner, std::string::npos) << page;
  EXPECT_LT(main, inner);
  EXPECT_NE(page.find("<li>A heading</li>"), std::string::npos);
  EXPECT_EQ(ContentsPage("not a sitemap <UL", "T").find("<a "), std::string::npos);
}

class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window_.OpenFile(CompiledHelpFile()).ok()); }
  QApplication& app_ = TestApplication();  // before any widget
  HelpWindow window_;
};

TEST_F(HelpWindowTest, ShowsTheMainTopicReadablyAndSavesAScreenshot) {
  ASSERT_TRUE(window_.ShowTopic("Main.htm").ok());
  EXPECT_EQ(window_.CurrentPage(), "/Main.htm");
  EXPECT_TRUE(window_.PageText().contains("The Quillora main window"));
  EXPECT_TRUE(window_.PageText().contains("Current Reminders"));
  EXPECT_EQ(window_.windowTitle(), "Quillora Help - The Quillora main window");
  EXPECT_EQ(window_.parentWidget(), nullptr);
  EXPECT_FALSE(window_.isModal());

  window_.resize(720, 560);
  window_.show();
  QCoreApplication::processEvents();
  const std::filesystem::path folder = std::filesystem::path(testing::BuildDir()) / "screenshots";
  std::filesystem::create_directories(folder);
  const QPixmap shot = window_.grab();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromStdString((folder / "help-main.png").string()), "PNG"));
  window_.hide();
}

TEST_F(HelpWindowTest, FollowsLinksBetweenPagesAndGoesBack) {
  ASSERT_TRUE(window_.ShowTopic("Main.htm").ok());
  QTextBrowser* browser = window_.Browser();
  window_.show();
  browser->setFocus();
  // The keyboard way to a link: Tab moves to the first link, Enter follows it.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(browser, &tab);
  ASSERT_TRUE(browser->textCursor().hasSelection());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(browser, &enter);
  EXPECT_EQ(window_.CurrentPage(), "/Notes Only.htm");
  EXPECT_TRUE(window_.PageText().contains("still open and carry no reminder date"));

  browser->backward();
  EXPECT_EQ(window_.CurrentPage(), "/Main.htm");
  browser->forward();
  EXPECT_EQ(window_.CurrentPage(), "/Notes Only.htm");
  window_.hide();
}

TEST_F(HelpWindowTest, ContentsListsTheWindowsAndTheirTopics) {
  ASSERT_TRUE(window_.ShowContents().ok());
  EXPECT_EQ(window_.CurrentPage(), "/notes.hhc");
  for (const char* entry : {"The main window", "Notes Only", "The note form", "Archive This Record?",
                            "The archive window", "Close the archive"}) {
    EXPECT_TRUE(window_.PageText().contains(entry)) << entry;
  }
  // An empty topic is the file's default page.
  ASSERT_TRUE(window_.ShowTopic("").ok());
  EXPECT_EQ(window_.CurrentPage(), "/Contents.htm");
}

// The title names the help file once, then the page shown.
TEST_F(HelpWindowTest, TheTitleNamesTheHelpFileOnceAndThePage) {
  struct Case {
    const char* topic;  // "" the default page; null the contents
    const char* title;
  };
  for (const Case& c : {Case{"Main.htm", "Quillora Help - The Quillora main window"},
                        Case{nullptr, "Quillora Help - Contents"}, Case{"", "Quillora Help"}}) {
    ASSERT_TRUE((c.topic ? window_.ShowTopic(c.topic) : window_.ShowContents()).ok());
    EXPECT_EQ(window_.windowTitle().toStdString(), c.title) << (c.topic ? c.topic : "contents");
  }
}

TEST_F(HelpWindowTest, AMissingPageOrFileIsReportedInTheWindow) {
  Status missingPage = window_.ShowTopic("Nope.htm");
  EXPECT_EQ(missingPage.CodeIn<HelpCode>(), HelpCode::NoSuchPage);
  EXPECT_TRUE(window_.PageText().contains("Nope.htm is not in the help file")) << window_.PageText().toStdString();
  EXPECT_EQ(window_.CurrentPage(), "");

  Status missingFile = window_.OpenFile("/nonexistent/notes.chm");
  EXPECT_EQ(missingFile.CodeIn<HelpCode>(), HelpCode::NotFound);
  EXPECT_TRUE(window_.PageText().contains("/nonexistent/notes.chm"));
  EXPECT_EQ(window_.ShowTopic("Main.htm").CodeIn<HelpCode>(), HelpCode::NotFound);
}

TEST_F(HelpWindowTest, EscapeClosesTheWindowAsItsCloseBoxDoes) {
  ASSERT_TRUE(window_.ShowTopic("Main.htm").ok());
  window_.show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(window_.isVisible());
  // A key with a modifier is the page's; Escape on the page closes the window.
  QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
  QApplication::sendEvent(window_.Browser(), &shifted);
  EXPECT_TRUE(window_.isVisible());
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(window_.Browser(), &press);
  EXPECT_FALSE(window_.isVisible());
}

TEST(QtHelpViewerTest, RequestsFromAProgramThreadOpenTheWindowOnTheGuiThread) {
  TestApplication();
  QtHelpViewer viewer;
  testing::ScopedServices viewerInstalled({.helpViewer = &viewer});
  const std::string file = CompiledHelpFile();
  std::thread program([&] {
    HtmlHelp(file + "::/Delete.htm", kHelpDisplayTopic);  // returns without waiting for the GUI
  });
  program.join();
  EXPECT_EQ(viewer.Window(), nullptr);  // nothing happens on the caller's thread
  QCoreApplication::processEvents();
  ASSERT_NE(viewer.Window(), nullptr);
  EXPECT_TRUE(viewer.LastStatus().ok()) << viewer.LastStatus().text();
  EXPECT_EQ(viewer.Window()->CurrentPage(), "/Delete.htm");
  EXPECT_TRUE(viewer.Window()->isVisible());
  HelpWindow* first = viewer.Window();

  HtmlHelp(file, kHelpTableOfContents);
  QCoreApplication::processEvents();
  EXPECT_EQ(viewer.Window(), first);  // one window, reused
  EXPECT_EQ(viewer.Window()->CurrentPage(), "/notes.hhc");

  HtmlHelp(file + "::/Gone.htm", kHelpDisplayTopic);
  QCoreApplication::processEvents();
  EXPECT_EQ(viewer.LastStatus().CodeIn<HelpCode>(), HelpCode::NoSuchPage);

  HtmlHelp("/nonexistent/notes.chm::/Main.htm", kHelpDisplayTopic);
  QCoreApplication::processEvents();
  EXPECT_EQ(viewer.LastStatus().CodeIn<HelpCode>(), HelpCode::NotFound);
}

TEST(QtHelpViewerTest, ABareFileNameIsLookedForBesideTheProgram) {
  TestApplication();
  const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
  EXPECT_EQ(QtHelpViewer::LocateHelpFile("/x/y/notes.chm"), "/x/y/notes.chm");
  EXPECT_EQ(QtHelpViewer::LocateHelpFile("surely-missing.chm"),
            (std::filesystem::path(programDir) / "surely-missing.chm").string());
}

// Installed, the program lives in PREFIX/bin and its help in
// PREFIX/share/quillora; in the build tree the help lies beside the program.
// The copy beside the program wins when both exist.
TEST(QtHelpViewerTest, TheHelpFileIsFoundInstalledAsInTheBuildTree) {
  namespace fs = std::filesystem;
  testing::TempDir prefix;
  const fs::path bin = prefix.path() / "bin";
  const fs::path share = prefix.path() / "share" / "quillora";
  fs::create_directories(bin);
  fs::create_directories(share);
  const auto touch = [](const fs::path& file) { std::ofstream(file) << "x"; };

  EXPECT_EQ(QtHelpViewer::LocateHelpFile("notes.chm", bin.string()), (bin / "notes.chm").string())
      << "with no copy anywhere the place beside the program is named";
  touch(share / "notes.chm");
  EXPECT_EQ(QtHelpViewer::LocateHelpFile("notes.chm", bin.string()), (share / "notes.chm").string());
  touch(bin / "notes.chm");
  EXPECT_EQ(QtHelpViewer::LocateHelpFile("notes.chm", bin.string()), (bin / "notes.chm").string());
}

}  // namespace
}  // namespace quillora
