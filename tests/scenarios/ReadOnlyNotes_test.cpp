// Notes kept in a folder that cannot be written (a read-only medium, a
// folder without write permission): the program says once that it reads
// the notes only, shows them, refuses to add one with its message, and
// leaves every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/display/MessageBox.h"
#include "scenarios/MainProgram.h"
#include "support/ReadOnlyPlace.h"

namespace quillora::testing {
namespace {

using Texts = std::vector<std::string>;

// Every file of the current folder with the size and a checksum of its bytes.
std::map<std::string, std::string> FolderDigest() {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    out[entry.path().filename().string()] =
        std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
  }
  return out;
}

class ReadOnlyNotes : public MainProgram {
 protected:
  // Cancels a note form that holds changes, answering its question so that
  // nothing is saved.
  void LeaveWithoutSaving(int form) {
    if (!display.IsOpen(form)) return;
    ASSERT_TRUE(display.Press(form, "?CANCEL"));
    Idle();
    while (std::optional<MessageBoxRequest> asked = display.WaitingMessage()) {
      display.AnswerWaitingMessage(asked->caption == "Changes will be lost!" ? Button::Yes : Button::No);
      Idle();
    }
    EXPECT_FALSE(display.IsOpen(form));
  }
};

// With or without an archive file beside the notes: one "Access Denied" for
// the folder, whichever file meets it first; a missing archive reads as an
// empty one instead of ending the program.
TEST_F(ReadOnlyNotes, AFolderThatCannotBeWrittenShowsTheNotesAfterOneMessage) {
  for (const bool withArchive : {true, false}) {
    SCOPED_TRACE(withArchive ? "with an archive file" : "without an archive file");
    const std::string media = withArchive ? "media" : "media-notes-only";
    std::filesystem::create_directory(dir.path() / media);
    std::filesystem::current_path(dir.path() / media);
    Seed({{.topic = "Dentist"}, {.topic = "Bread"}});
    if (withArchive) {
      NoteRecord buffer;
      RecordFile archive(ArchiveLayout(), kArchiveStoreName, reinterpret_cast<char*>(&buffer));
      ASSERT_TRUE(archive.Create().ok());
    }
    const auto before = FolderDigest();
    {
      ReadOnlyPlace readOnly(std::filesystem::current_path());
      if (!readOnly.ok()) GTEST_SKIP() << readOnly.why();
      display.ClearMessages();
      display.AnswerNextMessage(Button::Ok);
      Start();
      ASSERT_EQ(Captions(), Texts{"Access Denied"});
      EXPECT_EQ(display.Messages()[0].request.text, "Could not get write access to QVX\\!notes so trying read-only.");
      EXPECT_EQ(Topics(), (Texts{"Bread", "Dentist"}));

      // A new note cannot be kept: the form opens (the archive file
      // read-only too, without a word more) and saving it says why.
      ASSERT_TRUE(display.Press(win, "?INSERT:3"));
      Idle();
      const int form = display.WindowTitled("Adding a Notes Record");
      ASSERT_NE(form, 0);
      ASSERT_TRUE(display.Type(form, "?SNO:TOPIC", "Call Ann"));
      display.AnswerNextMessage(Button::Ok);
      ASSERT_TRUE(display.Press(form, "?OK"));
      Idle();
      EXPECT_EQ(Captions(), (Texts{"Access Denied", "Record Insert Error"}));
      LeaveWithoutSaving(form);
      EXPECT_EQ(Topics(), (Texts{"Bread", "Dentist"}));

      // Archiving a note is refused with the notes file's message (the note
      // is written before its archive copy is made); the note stays listed.
      display.ClearMessages();
      ASSERT_TRUE(Highlight("Dentist"));
      ASSERT_TRUE(display.Press(win, "?CHANGE:3"));
      Idle();
      const int change = display.WindowTitled("Changing a Notes Record");
      ASSERT_NE(change, 0);
      ASSERT_TRUE(display.Press(change, "?SNO:REMINDER"));
      display.AnswerNextMessage(Button::Ok);
      ASSERT_TRUE(display.Press(change, "?OK"));
      Idle();
      ASSERT_EQ(Captions(), Texts{"Transaction cancelled"});
      EXPECT_EQ(display.Messages()[0].request.text,
                "Error: (Access Denied (5)) attempting to frame the transaction on QVX\\!notes.");
      LeaveWithoutSaving(change);
      EXPECT_EQ(Topics(), (Texts{"Bread", "Dentist"}));

      // The archive list opens, empty, on its own thread, without a message.
      display.ClearMessages();
      ASSERT_TRUE(display.Press(win, "View Archive"));
      Idle();
      const int archive = display.WindowTitled("Quillora  ARCHIVE FILE");
      ASSERT_NE(archive, 0);
      EXPECT_TRUE(display.Messages().empty());
      EXPECT_TRUE(display.Rows(archive, "?BROWSE:1").empty() || display.Rows(archive, "?BROWSE:1")[0].empty());
      ASSERT_TRUE(display.Press(archive, "?CLOSE"));
      Idle();
      ASSERT_TRUE(Close());
    }
    EXPECT_EQ(FolderDigest(), before);
  }
}

}  // namespace
}  // namespace quillora::testing
