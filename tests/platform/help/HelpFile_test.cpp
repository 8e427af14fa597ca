// Reading the compiled help file: every page the windows name, the header's
// names, missing pages, and files that are missing or damaged.

#include "platform/help/HelpFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "HelpTestSupport.h"
#include "support/TempDir.h"

namespace quillora {
namespace {

using testing::CompiledHelpFile;
using testing::WindowTopics;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class CompiledHelpFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<HelpFile> opened = HelpFile::Open(CompiledHelpFile());
    ASSERT_TRUE(opened.ok()) << opened.status().text();
    file_.emplace(std::move(opened.value()));
  }
  std::optional<HelpFile> file_;
};

TEST_F(CompiledHelpFileTest, HoldsARealPageForEveryWindowTopic) {
  const std::vector<std::string> listed = file_->List();
  std::vector<std::string> pages = WindowTopics();
  pages.push_back("Contents.htm");
  for (const std::string& topic : pages) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), "/" + topic), listed.end()) << topic;
    Result<std::string> page = file_->Read(topic);
    ASSERT_TRUE(page.ok()) << topic << ": " << page.status().text();
    EXPECT_NE(page->find("<title>"), std::string::npos) << topic;
    EXPECT_NE(page->find("</html>"), std::string::npos) << topic << " is cut short";
    EXPECT_GT(page->size(), 500u) << topic;
    EXPECT_EQ(file_->Read("/" + topic).value(), page.value());
  }
}

TEST_F(CompiledHelpFileTest, HeaderNamesTheDefaultPageContentsAndTitle) {
  EXPECT_EQ(file_->DefaultTopic(), "Contents.htm");
  EXPECT_EQ(file_->ContentsFile(), "notes.hhc");
  EXPECT_EQ(file_->Title(), "Quillora Help");
  EXPECT_TRUE(file_->Contains(file_->ContentsFile()));
}

TEST_F(CompiledHelpFileTest, EveryLinkOfEveryPageLeadsToAPageOfTheFile) {
  const std::regex href("href=\"([^\"#]*)");
  int links = 0;
  for (const std::string& name : file_->List()) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".htm") continue;
    const std::string page = file_->Read(name).value();
    for (std::sregex_iterator it(page.begin(), page.end(), href), end; it != end; ++it) {
      ++links;
      EXPECT_TRUE(file_->Contains((*it)[1].str())) << name << " links to " << (*it)[1].str();
    }
  }
  EXPECT_GT(links, 50);
}

TEST_F(CompiledHelpFileTest, APageItDoesNotHoldIsAnError) {
  for (const std::string& missing :
       std::vector<std::string>{"Nope.htm", "", "/", "Main.htm.bak", std::string(600, 'x')}) {
    Result<std::string> page = file_->Read(missing);
    ASSERT_FALSE(page.ok()) << missing;
    EXPECT_EQ(page.status().CodeIn<HelpCode>(), HelpCode::NoSuchPage);
    EXPECT_FALSE(file_->Contains(missing));
  }
}

TEST(HelpFileTest, AMissingFileIsNotFound) {
  testing::TempDir dir;
  for (const std::string& path : {dir.File("notes.chm"), dir.path().string(), std::string()}) {
    Result<HelpFile> opened = HelpFile::Open(path);
    ASSERT_FALSE(opened.ok()) << path;
    EXPECT_EQ(opened.status().CodeIn<HelpCode>(), HelpCode::NotFound) << path;
  }
}

TEST(HelpFileTest, ADamagedFileIsAnErrorNeverACrash) {
  testing::TempDir dir;
  const std::string good = ReadBytes(CompiledHelpFile());
  ASSERT_GT(good.size(), 4000u);
  const std::string path = dir.File("notes.chm");

  // Opens are refused as Damaged; a file that still opens must answer every
  // read with a page or an error.
  int refused = 0;
  auto check = [&](const std::string& bytes, const std::string& what) {
    WriteBytes(path, bytes);
    Result<HelpFile> opened = HelpFile::Open(path);
    if (!opened.ok()) {
      EXPECT_EQ(opened.status().CodeIn<HelpCode>(), HelpCode::Damaged) << what;
      ++refused;
      return;
    }
    for (const std::string& name : opened->List()) {
      Result<std::string> page = opened->Read(name);
      if (!page.ok()) {
        EXPECT_NE(page.status().text(), "") << what;
      }
    }
    (void)opened->Read("Main.htm");
  };

  check("", "empty file");
  std::mt19937 random(20240611);
  std::string noise(good.size(), '\0');
  for (char& c : noise) c = char(random());
  check(noise, "random bytes");
  check("ITSF" + noise.substr(4), "random bytes after the signature");
  for (std::size_t cut = 0; cut < good.size(); cut += 97) check(good.substr(0, cut), "cut at " + std::to_string(cut));
  // Overwritten bytes, mostly in the header and directory where the reader
  // is most exposed.
  for (int round = 0; round < 400; ++round) {
    std::string bytes = good;
    const std::size_t span = round % 4 == 0 ? bytes.size() : std::min<std::size_t>(bytes.size(), 4400);
    for (int k = 1 + round % 6; k > 0; --k) bytes[random() % span] = char(random());
    check(bytes, "overwritten, round " + std::to_string(round));
  }
  EXPECT_GT(refused, 10);
}

void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
}

// Damage of the kind that leads the help library to fail inside a read (a
// decoder it cannot set up, a division by zero): each file must be refused.
TEST(HelpFileTest, DamagedCompressionTablesAreRefused) {
  testing::TempDir dir;
  const std::string good = ReadBytes(CompiledHelpFile());
  Result<HelpFile> original = HelpFile::Open(CompiledHelpFile());
  ASSERT_TRUE(original.ok());
  // Both tables are stored uncompressed, so their bytes are found in the file.
  const std::size_t control = good.find("LZXC") - 4;
  const std::string table =
      original->Read("::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
                     "InstanceData/ResetTable").value();
  const std::size_t reset = good.find(table.substr(0, 40));
  ASSERT_NE(good.find("LZXC"), std::string::npos);
  ASSERT_NE(reset, std::string::npos);

  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    std::size_t at2;
    std::uint32_t value2;
  };
  const std::vector<Case> cases = {
      // Window and reset interval of 4 MiB: consistent, but beyond the decoder.
      {"window too large", control + 12, 0x80, control + 16, 0x80},
      {"no windows per reset", control + 20, 0, control + 20, 0},
      {"blocks of no length", reset + 32, 0, reset + 36, 0},
  };
  const std::string path = dir.File("notes.chm");
  for (const Case& c : cases) {
    std::string bytes = good;
    PutLe32(bytes, c.at, c.value);
    PutLe32(bytes, c.at2, c.value2);
    WriteBytes(path, bytes);
    Result<HelpFile> opened = HelpFile::Open(path);
    ASSERT_FALSE(opened.ok()) << c.what;
    EXPECT_EQ(opened.status().CodeIn<HelpCode>(), HelpCode::Damaged) << c.what;
  }
}

TEST(HelpFileTest, NormalPathStartsWithOneSlash) {
  EXPECT_EQ(HelpFile::NormalPath("Main.htm"), "/Main.htm");
  EXPECT_EQ(HelpFile::NormalPath("/Close Program.htm"), "/Close Program.htm");
  EXPECT_EQ(HelpFile::NormalPath("::DataSpace/NameList"), "::DataSpace/NameList");
}

}  // namespace
}  // namespace quillora
