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

class ReadOnlyNotes : public MainProgram {};

TEST_F(ReadOnlyNotes, AFolderThatCannotBeWrittenShowsTheNotesAfterOneMessage) {
  std::filesystem::create_directory("media");
  std::filesystem::current_path("media");
  Seed({{.topic = "Dentist"}, {.topic = "Bread"}});
  {
    NoteRecord buffer;
    RecordFile archive(ArchiveLayout(), kArchiveStoreName, reinterpret_cast<char*>(&buffer));
    ASSERT_TRUE(archive.Create().ok());
  }
  const auto before = FolderDigest();
  {
    ReadOnlyPlace readOnly(std::filesystem::current_path());
    if (!readOnly.ok()) GTEST_SKIP() << readOnly.why();
    display.AnswerNextMessage(Button::Ok);
    Start();
    ASSERT_EQ(Captions(), Texts{"Access Denied"});
    EXPECT_EQ(display.Messages()[0].request.text, "Could not get write access to QVX\\!notes so trying read-only.");
    EXPECT_EQ(Topics(), (Texts{"Bread", "Dentist"}));

    // A new note cannot be kept: the form opens (the archive file read-only
    // too) and saving it says why.
    display.AnswerNextMessage(Button::Ok);
    ASSERT_TRUE(display.Press(win, "?INSERT:3"));
    Idle();
    const int form = display.WindowTitled("Adding a Notes Record");
    ASSERT_NE(form, 0);
    ASSERT_TRUE(display.Type(form, "?SNO:TOPIC", "Call Ann"));
    display.AnswerNextMessage(Button::Ok);
    ASSERT_TRUE(display.Press(form, "?OK"));
    Idle();
    EXPECT_EQ(Captions(), (Texts{"Access Denied", "Access Denied", "Record Insert Error"}));
    EXPECT_EQ(display.Messages()[1].request.text, "Could not get write access to arcnotes.tps so trying read-only.");
    if (display.IsOpen(form)) {
      display.AnswerNextMessage(Button::No);
      ASSERT_TRUE(display.Press(form, "?CANCEL"));
      Idle();
    }
    EXPECT_EQ(Topics(), (Texts{"Bread", "Dentist"}));
    ASSERT_TRUE(Close());
  }
  EXPECT_EQ(FolderDigest(), before);
}

}  // namespace
}  // namespace quillora::testing
