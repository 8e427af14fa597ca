#include "platform/profile/ProfileDocument.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <string>

namespace quillora {
namespace {

struct ReadCase {
  const char* what;
  std::string text;
  const char* section;
  const char* entry;
  std::optional<std::string> expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << "\"" << c.what << "\""; }

class ProfileDocumentReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileDocumentReads, FindsTheDefinedValue) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ProfileDocument(c.text).Find(c.section, c.entry), c.expected) << c.what;
}

// The one-pass reading of every entry gives what Find gives, entry by entry.
TEST_P(ProfileDocumentReads, EveryEntryReadInOnePassAgreesWithFind) {
  const ReadCase& c = GetParam();
  std::unordered_map<std::string, std::string> entries = ProfileDocument(c.text).Entries();
  auto found = entries.find(ProfileDocument::EntryKey(c.section, c.entry));
  std::optional<std::string> value;
  if (found != entries.end()) value = found->second;
  EXPECT_EQ(value, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileDocumentReads,
    ::testing::Values(
        ReadCase{"plain", "[Main]\nXPos=12\n", "Main", "XPos", "12"},
        ReadCase{"names ignore case", "[MAIN]\nxpos=12\n", "main", "XPOS", "12"},
        ReadCase{"blanks around name and value", "[ Main ]\n  XPos =  12 \t\n", "Main", "XPos", "12"},
        ReadCase{"CRLF line ends", "[Main]\r\nXPos=12\r\nYPos=7\r\n", "Main", "XPos", "12"},
        ReadCase{"no line end at the end", "[Main]\nXPos=12", "Main", "XPos", "12"},
        ReadCase{"empty value is a value", "[Main]\nXPos=\n", "Main", "XPos", ""},
        ReadCase{"value keeps inner '='", "[Query]\nq_1=A=B,,\n", "Query", "q_1", "A=B,,"},
        ReadCase{"line without '=' never matches", "[Main]\nXPos\nYPos=3\n", "Main", "XPos", std::nullopt},
        ReadCase{"comment is no entry", "[Main]\n;XPos=1\n#XPos=2\n", "Main", "XPos", std::nullopt},
        ReadCase{"entry of another section", "[Main]\nXPos=1\n[about]\nYPos=2\n", "Main", "YPos", std::nullopt},
        ReadCase{"entry before any section", "XPos=1\n[Main]\n", "Main", "XPos", std::nullopt},
        ReadCase{"first of a section named twice", "[Main]\nXPos=1\n[main]\nXPos=2\nYPos=3\n", "Main", "XPos",
                 "1"},
        ReadCase{"entry only in the second copy of a section", "[Main]\nXPos=1\n[Main]\nYPos=3\n", "Main",
                 "YPos", std::nullopt},
        ReadCase{"first of an entry named twice", "[Main]\nXPos=1\nxpos=2\n", "Main", "XPos", "1"},
        ReadCase{"header without ']'", "[Main\nXPos=4\n", "Main", "XPos", "4"},
        ReadCase{"text after ']'", "[Main] ; windows\nXPos=4\n", "Main", "XPos", "4"},
        ReadCase{"NUL bytes in a value", std::string("[Main]\nXPos=1\0002\n", 16), "Main", "XPos",
                 std::string("1\0002", 3)},
        ReadCase{"empty file", "", "Main", "XPos", std::nullopt}));

TEST(ProfileDocument, ReadsLinesOfAHundredThousandCharacters) {
  std::string longValue(100000, 'v');
  std::string longGarbage(100000, 'g');
  std::string text = "[Main]\n" + longGarbage + "\nQ=" + longValue + "\nXPos=5\n";
  ProfileDocument document(text);
  EXPECT_EQ(document.Find("Main", "Q"), longValue);
  EXPECT_EQ(document.Find("Main", "XPos"), "5");
  EXPECT_EQ(document.Text(), text);
}

TEST(ProfileDocument, BinaryGarbageReadsAndTakesAnEntryWithoutLosingAByte) {
  std::mt19937 random(7);
  std::string garbage;
  for (int i = 0; i < 200000; ++i) garbage.push_back(static_cast<char>(random() & 0xFF));
  ProfileDocument document(garbage);
  EXPECT_EQ(document.Text(), garbage);
  EXPECT_EQ(document.Find("Quillora Test", "Entry"), std::nullopt);
  EXPECT_TRUE(document.Set("Quillora Test", "Entry", "value"));
  EXPECT_EQ(document.Find("Quillora Test", "Entry"), "value");
  EXPECT_EQ(document.Text().substr(0, garbage.size()), garbage);
}

struct EditCase {
  const char* what;
  std::string before;
  std::function<bool(ProfileDocument&)> edit;
  bool changed;
  std::string after;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << "\"" << c.what << "\""; }

class ProfileDocumentEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(ProfileDocumentEdits, ChangeOnlyWhatTheyTouch) {
  const EditCase& c = GetParam();
  ProfileDocument document(c.before);
  EXPECT_EQ(c.edit(document), c.changed) << c.what;
  EXPECT_EQ(document.Text(), c.after) << c.what;
}

auto Set(const char* s, const char* e, const char* v) {
  return [=](ProfileDocument& d) { return d.Set(s, e, v); };
}
auto RemoveEntry(const char* s, const char* e) {
  return [=](ProfileDocument& d) { return d.RemoveEntry(s, e); };
}
auto Apply(const char* s, std::vector<ProfileChange> changes) {
  return [=](ProfileDocument& d) { return d.Apply(s, changes); };
}
auto RemoveSection(const char* s) {
  return [=](ProfileDocument& d) { return d.RemoveSection(s); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileDocumentEdits,
    ::testing::Values(
        EditCase{"replace keeps comments, order and CRLF",
                 "; kept\r\n[Main]\r\nMaximize=No\r\nXPos=1\r\n[Other]\r\nA=b\r\n", Set("main", "xpos", "99"), true,
                 "; kept\r\n[Main]\r\nMaximize=No\r\nxpos=99\r\n[Other]\r\nA=b\r\n"},
        EditCase{"same value writes nothing", "[Main]\nXPos = 1\n", Set("Main", "XPos", "1"), false,
                 "[Main]\nXPos = 1\n"},
        EditCase{"new entry goes before the blank line that ends the section",
                 "[Main]\nXPos=1\n\n[Other]\nA=b\n", Set("Main", "YPos", "2"), true,
                 "[Main]\nXPos=1\nYPos=2\n\n[Other]\nA=b\n"},
        EditCase{"new section after a last line without line end", "[Main]\nXPos=1", Set("Query", "q", "3"),
                 true, "[Main]\nXPos=1\n[Query]\nq=3\n"},
        EditCase{"new section in an empty file", "", Set("Main", "XPos", "1"), true, "[Main]\nXPos=1\n"},
        EditCase{"new lines take the file's CRLF", "[Main]\r\nXPos=1", Set("Main", "YPos", "2"), true,
                 "[Main]\r\nXPos=1\r\nYPos=2\r\n"},
        EditCase{"a write to a section named twice goes to the first",
                 "[Main]\nXPos=1\n[Main]\nYPos=2\n", Set("Main", "YPos", "5"), true,
                 "[Main]\nXPos=1\nYPos=5\n[Main]\nYPos=2\n"},
        EditCase{"empty value is written, not removed", "[Main]\nXPos=1\n", Set("Main", "XPos", ""), true,
                 "[Main]\nXPos=\n"},
        EditCase{"remove entry takes every copy in the section read",
                 "[Main]\nXPos=1\nYPos=2\nxpos=3\n[Main]\nXPos=4\n", RemoveEntry("MAIN", "XPOS"), true,
                 "[Main]\nYPos=2\n[Main]\nXPos=4\n"},
        EditCase{"remove missing entry", "[Main]\nXPos=1\n", RemoveEntry("Main", "Width"), false,
                 "[Main]\nXPos=1\n"},
        EditCase{"remove section takes every copy with its lines",
                 "[Main]\nXPos=1\n;c\n[about]\nXPos=2\n[MAIN]\nYPos=3\n", RemoveSection("main"), true,
                 "[about]\nXPos=2\n"},
        EditCase{"remove missing section", "[Main]\n", RemoveSection("Query"), false, "[Main]\n"},
        EditCase{"a batch replaces, removes and adds in one section only",
                 "[Main]\nMaximize=Yes\nXPos=1\nYPos=2\n\n[Other]\nXPos=9\n",
                 Apply("main", {{"Maximize", "No"}, {"xpos", std::nullopt}, {"Width", "300"}, {"YPos", "2"}}), true,
                 "[Main]\nMaximize=No\nYPos=2\nWidth=300\n\n[Other]\nXPos=9\n"},
        EditCase{"a batch that changes nothing", "[Main]\nXPos=1\n",
                 Apply("Main", {{"XPos", "1"}, {"Width", std::nullopt}}), false, "[Main]\nXPos=1\n"},
        EditCase{"a batch makes its section after a last line without line end", "[Main]\r\nXPos=1",
                 Apply("Query", {{"q", "2"}, {"gone", std::nullopt}, {"q_1", "A,,,"}}), true,
                 "[Main]\r\nXPos=1\r\n[Query]\r\nq=2\r\nq_1=A,,,\r\n"},
        EditCase{"in a batch the later change of an entry wins", "[Main]\nXPos=1\nxpos=2\n",
                 Apply("Main", {{"XPos", std::nullopt}, {"XPOS", "5"}, {"YPos", "3"}, {"YPos", std::nullopt}}),
                 true, "[Main]\nXPOS=5\nxpos=2\n"}));

// A batch ends as the same edits made one by one would (each entry named once).
TEST(ProfileDocument, ABatchEndsAsTheEditsMadeOneByOne) {
  const std::string before = "; c\n[Query]\nq=3\nq_1=a\nQ_2=b\n\n[Main]\nXPos=1\n[Query]\nq_3=x\n";
  const std::vector<ProfileChange> changes = {
      {"q", "2"}, {"q_2", std::nullopt}, {"q_1", "a"}, {"q_3", "c"}, {"q_4", "d"}, {"gone", std::nullopt}};
  ProfileDocument batch(before);
  EXPECT_TRUE(batch.Apply("query", changes));
  ProfileDocument single(before);
  for (const ProfileChange& change : changes) {
    if (change.value) single.Set("query", change.entry, *change.value);
    else single.RemoveEntry("query", change.entry);
  }
  EXPECT_EQ(batch.Text(), single.Text());
}

TEST(ProfileDocument, ReadsItsOwnWritesBackAfterReparsing) {
  ProfileDocument document("garbage without equals\n[Query]\n");
  document.Set("Query", "Main$tsMRU$$Query", "2");
  document.Set("Query", "Main$tsMRU$$Query_1", "UPPER(SNO:TOPIC),,^abc,");
  ProfileDocument reread(document.Text());
  EXPECT_EQ(reread.Find("query", "main$tsmru$$query"), "2");
  EXPECT_EQ(reread.Find("Query", "Main$tsMRU$$Query_1"), "UPPER(SNO:TOPIC),,^abc,");
}

}  // namespace
}  // namespace quillora
