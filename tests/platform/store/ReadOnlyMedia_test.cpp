// Files that cannot be written, because of the file itself or of its folder
// (a read-only medium, a folder without write permission): a write open is
// refused with Access Denied, a read-only open reads every note, and nothing
// in the folder changes by a byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/store/RecordView.h"
#include "platform/store/TestNotes.h"
#include "support/ReadOnlyPlace.h"
#include "support/TempDir.h"

namespace quillora {
namespace {

using testing::Day;
using testing::NoteFile;
using testing::NoteLayout;
using testing::ReadOnlyPlace;
using testing::ScopedWorkingDir;
constexpr int kWrite = open_mode::kReadWrite | open_mode::kDenyWrite;
constexpr int kRead = open_mode::kReadOnly | open_mode::kDenyWrite;

// Every file of the folder with the size and a checksum of its bytes.
std::map<std::string, std::string> FolderDigest(const std::filesystem::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    out[entry.path().filename().string()] =
        std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>()(bytes));
  }
  return out;
}

class ReadOnlyMediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory("media");
    NoteFile f(notes, "media/QVX\\!notes");
    ASSERT_TRUE(f.file.Create().ok());
    ASSERT_TRUE(f.file.Open(kWrite).ok());
    for (const char* topic : {"Dentist", "Bread", "Call Ann"}) ASSERT_TRUE(f.AddNote(topic, Day(2026, 5, 1)).ok());
    ASSERT_TRUE(f.file.Close().ok());
  }

  ScopedWorkingDir dir;
  NoteLayout notes;
};

TEST_F(ReadOnlyMediaTest, AFileThatCannotBeWrittenOpensForReadingOnlyAndStaysAsItWas) {
  for (const char* place : {"media", "media/QVX.db"}) {
    SCOPED_TRACE(place);
    const auto before = FolderDigest("media");
    {
      ReadOnlyPlace readOnly(place);
      if (!readOnly.ok()) GTEST_SKIP() << readOnly.why();
      NoteFile f(notes, "media/QVX\\!notes");
      EXPECT_EQ(f.file.Open(kWrite).CodeIn<StoreCode>(), StoreCode::AccessDenied);
      EXPECT_FALSE(f.file.IsOpen());
      ASSERT_TRUE(f.file.Open(kRead).ok()) << f.file.FileError();
      RecordView view(f.file);
      ASSERT_TRUE(view.SetOrder(notes.mainkey).ok());
      view.SetToFirst();
      EXPECT_EQ(testing::Topics(view, f), (std::vector<std::string>{"Bread", "Call Ann", "Dentist"}));
      f.SetText(notes.topic, "Bread");
      ASSERT_TRUE(f.file.Get(notes.mainkey).ok());
      EXPECT_EQ(f.file.Put().CodeIn<StoreCode>(), StoreCode::AccessDenied);
      EXPECT_EQ(f.AddNote("More").CodeIn<StoreCode>(), StoreCode::AccessDenied);
      ASSERT_TRUE(f.file.Close().ok());
    }
    // The file is as it was. In a folder that cannot be written nothing
    // else appears either; beside a file that cannot be written, the log
    // and its index may.
    const auto after = FolderDigest("media");
    EXPECT_EQ(after.at("QVX.db"), before.at("QVX.db"));
    if (std::string(place) == "media") {
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace
}  // namespace quillora
