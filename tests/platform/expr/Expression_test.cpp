#include "platform/expr/Expression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/expr/NameTable.h"
#include "platform/picture/DateLocale.h"
#include "support/ScopedServices.h"
#include "support/doubles/FixedClock.h"

namespace quillora {
namespace {

// A note's fields as a record buffer holds them: texts blank-padded.
struct NoteBuffer {
  char topic[60];
  char reminder[1];  // archive flag
  char done[1];
  DayNumber noteDate = 0;
  DayNumber reminderDate = 0;
};

struct Note {
  const char* topic;
  char done;
  int reminderOffset;  // days from today; kNone = no reminder date
  int noteOffset;
};
constexpr int kNone = 99999;

// Notes table, names scope over one buffer, and a fixed today of 2026-06-15.
class ExpressionTest : public ::testing::Test {
 protected:
  ExpressionTest() {
    services_.Install({.clock = &clock_, .dateLocale = &locale_});
    auto text = [](const char* data, std::size_t n) { return ExprValue::Text(std::string(data, n)); };
    scope_.Add("sno:TOPIC", ExprFieldKind::Text, [this, text] { return text(buffer_.topic, 60); });
    scope_.Add("SNO:REMINDER", ExprFieldKind::Text, [this, text] { return text(buffer_.reminder, 1); });
    scope_.Add("SNO:DONE", ExprFieldKind::Text, [this, text] { return text(buffer_.done, 1); });
    scope_.Add("SNO:NOTEDATE", ExprFieldKind::Date, [this] { return ExprValue::Number(buffer_.noteDate); });
    scope_.Add("SNO:REMINDERDATE", ExprFieldKind::Date, [this] { return ExprValue::Number(buffer_.reminderDate); });
  }
  ~ExpressionTest() override { services_.Restore(); }

  void Load(const Note& n) {
    std::memset(buffer_.topic, ' ', sizeof buffer_.topic);
    std::memcpy(buffer_.topic, n.topic, std::strlen(n.topic));
    buffer_.reminder[0] = 'N';
    buffer_.done[0] = n.done;
    buffer_.reminderDate = n.reminderOffset == kNone ? 0 : today_ + n.reminderOffset;
    buffer_.noteDate = today_ + n.noteOffset;
  }

  Expression Parse(const std::string& text) {
    auto e = Expression::Parse(text, scope_);
    EXPECT_TRUE(e.ok()) << text << ": " << e.status().text();
    return e.ok() ? e.value() : Expression();
  }

  // The topics of the notes that pass `filter`, parsed once and evaluated
  // against each note loaded into the buffer in turn.
  std::vector<std::string> Select(const std::string& filter) {
    Expression e = Parse(filter);
    std::vector<std::string> out;
    for (const Note& n : notes_) {
      Load(n);
      if (e.Passes()) out.push_back(n.topic);
    }
    return out;
  }

  ExprValue Eval(const std::string& text) { return Parse(text).Evaluate(); }

  DayNumber today_ = DayFromDate(2026, 6, 15);
  FixedClock clock_{today_};
  DateLocale locale_ = DateLocale::English();
  testing::ScopedServices services_;
  NoteBuffer buffer_{};
  NameTable scope_;
  std::vector<Note> notes_ = {
      {"Lunch with Ann", 'N', kNone, 0},  {"Call Bob", 'N', 3, -2},        {"Dentist", 'N', 4, -20},
      {"Overdue taxes", 'N', -10, -40},   {"Paid rent", 'Y', -1, -30},     {"lunch menu", 'Y', kNone, -1},
      {"Bob's lunch", 'N', 0, -5},        {"BOB'S LUNCH  ", 'N', 0, -60},  {"Ab", 'N', 30, -3},
      {"AB", 'N', -5, -3},
  };
};

using Topics = std::vector<std::string>;

TEST_F(ExpressionTest, TheFourViewsSelectTheirNotes) {
  EXPECT_EQ(Select("(sno:done ='N' and sno:reminderdate='')"), Topics({"Lunch with Ann"}));
  EXPECT_EQ(Select("(sno:reminderdate <= today()+3 and sno:reminderdate > '' and sno:done='N')"),
            Topics({"Call Bob", "Overdue taxes", "Bob's lunch", "BOB'S LUNCH  ", "AB"}));
  EXPECT_EQ(Select("(sno:done='Y')"), Topics({"Paid rent", "lunch menu"}));
  EXPECT_EQ(Select("((sno:done='Y'))"), Topics({"Paid rent", "lunch menu"}));  // as the report gets it
  EXPECT_EQ(Select("").size(), notes_.size());                                  // Everything: no filter
}

TEST_F(ExpressionTest, QueryFiltersSelectTheirNotes) {
  // Topic contains "lunch", in any case.
  EXPECT_EQ(Select("INSTRING('LUNCH',UPPER(SNO:TOPIC),1,1) <> 0"),
            Topics({"Lunch with Ann", "lunch menu", "Bob's lunch", "BOB'S LUNCH  "}));
  // Reminder date on or after tomorrow, and topic "Ab" in any case.
  std::string dated = "(SNO:REMINDERDATE >= " + std::to_string(today_ + 1) + ") AND (UPPER(SNO:TOPIC) = 'AB')";
  EXPECT_EQ(Select(dated), Topics({"Ab"}));
  // A query joined with the tab's own filter, the query first.
  EXPECT_EQ(Select("(INSTRING('LUNCH',UPPER(SNO:TOPIC),1,1) <> 0) AND ((sno:done ='N' and sno:reminderdate=''))"),
            Topics({"Lunch with Ann"}));
  // Begins with, and a date item searched through its shown form.
  EXPECT_EQ(Select("SUB(UPPER(SNO:TOPIC),1,4) = 'CALL'"), Topics({"Call Bob"}));
  EXPECT_EQ(Select("INSTRING('05/',FORMAT(UPPER(SNO:NOTEDATE),@D17),1,1) <> 0"),
            Topics({"Dentist", "Overdue taxes", "Paid rent"}));  // noted in May
  EXPECT_EQ(Select("(SNO:REMINDERDATE <> 0) AND (SNO:NOTEDATE <= " + std::to_string(today_ - 30) + ")"),
            Topics({"Overdue taxes", "Paid rent", "BOB'S LUNCH  "}));
}

// A one-note print takes every note equal to the highlighted one in archive
// flag, reminder date and topic (case and trailing blanks aside).
TEST_F(ExpressionTest, ThePrintRangeMatchesTwinsOfATopicWithAQuote) {
  std::string range = "UPPER(SNO:REMINDER) = UPPER('N') AND SNO:REMINDERDATE = " + std::to_string(today_) +
                      " AND UPPER(SNO:TOPIC) = UPPER('Bob''s lunch')";
  EXPECT_EQ(Select(range), Topics({"Bob's lunch", "BOB'S LUNCH  "}));
  EXPECT_EQ(Select("(" + range + ") AND (sno:done='N')"), Topics({"Bob's lunch", "BOB'S LUNCH  "}));
}

TEST_F(ExpressionTest, ADateComparedWithBlankTextComparesWithNoDate) {
  Load({"x", 'N', kNone, 0});
  EXPECT_TRUE(Parse("sno:reminderdate=''").Passes());
  EXPECT_FALSE(Parse("sno:reminderdate > ''").Passes());
  EXPECT_TRUE(Parse("sno:reminderdate = 0").Passes());
  Load({"x", 'N', -3000, 0});  // a date long past is still a date
  EXPECT_FALSE(Parse("sno:reminderdate=''").Passes());
  EXPECT_TRUE(Parse("sno:reminderdate > ''").Passes());
}

TEST_F(ExpressionTest, TextsCompareWithCaseAndWithoutTrailingBlanks) {
  EXPECT_EQ(Select("sno:topic = 'call bob'"), Topics());
  EXPECT_EQ(Select("sno:TOPIC = 'Call Bob'"), Topics({"Call Bob"}));
  EXPECT_EQ(Select("sno:topic = 'Call Bob     '"), Topics({"Call Bob"}));
  EXPECT_EQ(Select("sno:topic = ' Call Bob'"), Topics());
  EXPECT_EQ(Select("UPPER(sno:topic) = 'CALL BOB'"), Topics({"Call Bob"}));
  EXPECT_EQ(Select("upper(SNO:Topic) = upper('call BOB')"), Topics({"Call Bob"}));
  EXPECT_EQ(Select("sno:topic = 'ab'"), Topics());
  EXPECT_EQ(Select("sno:topic = 'Ab'"), Topics({"Ab"}));
}

TEST_F(ExpressionTest, FieldsAreReadAtEachEvaluation) {
  Expression e = Parse("sno:done = 'Y' or sno:reminderdate >= today()");
  Load({"x", 'N', -1, 0});
  EXPECT_FALSE(e.Passes());
  buffer_.done[0] = 'Y';
  EXPECT_TRUE(e.Passes());
  buffer_.done[0] = 'N';
  clock_.Set(today_ - 1);
  EXPECT_TRUE(e.Passes());
}

struct ValueCase {
  const char* text;
  ExprValue expected;
};

TEST_F(ExpressionTest, OperatorsAndFunctionsGiveTheirValues) {
  const ValueCase cases[] = {
      {"INSTRING('b','abcb',1,1)", ExprValue::Number(2)},
      {"INSTRING('b','abcb',1,3)", ExprValue::Number(4)},
      {"INSTRING('b','abcb',2,1)", ExprValue::Number(0)},
      {"INSTRING('','abc',1,1)", ExprValue::Number(0)},
      {"INSTRING('c','abc',0,-5)", ExprValue::Number(3)},
      {"INSTRING('abcd','abc',1,1)", ExprValue::Number(0)},
      {"SUB('abcdef',2,3)", ExprValue::Text("bcd")},
      {"SUB('abc',2,10)", ExprValue::Text("bc")},
      {"SUB('abc',5,1)", ExprValue::Text("")},
      {"SUB('abc',0,2)", ExprValue::Text("a")},
      {"SUB(82000,1,2)", ExprValue::Text("82")},
      {"LEFT('   ab ')", ExprValue::Text("ab ")},
      {"LEFT('   ')", ExprValue::Text("")},
      {"UPPER('abc d1')", ExprValue::Text("ABC D1")},
      {"UPPER(5)", ExprValue::Number(5)},
      {"TODAY()", ExprValue::Number(DayFromDate(2026, 6, 15))},
      {"today() + 3", ExprValue::Number(DayFromDate(2026, 6, 18))},
      {"TODAY()-1-1", ExprValue::Number(DayFromDate(2026, 6, 13))},
      {"FORMAT(TODAY(),@d4)", ExprValue::Text("June 15, 2026")},
      {"FORMAT(today(),@D1B)", ExprValue::Text("06/15/26")},
      {"FORMAT(0,@D1B)", ExprValue::Text("")},
      {"FORMAT(7,@pPage <<<#p)", ExprValue::Text("Page 7")},
      {"FORMAT('  Call  ',@s4)", ExprValue::Text("  Ca")},
      {"'it''s'", ExprValue::Text("it's")},
      {"'abc' < 'abd'", ExprValue::Number(1)},
      {"'B' < 'a'", ExprValue::Number(1)},
      {"'10' = 10", ExprValue::Number(1)},
      {"'abc' = 0", ExprValue::Number(1)},
      {"'' = 0", ExprValue::Number(1)},
      {"'' = ' '", ExprValue::Number(1)},
      {"3 - 1 - 1", ExprValue::Number(1)},
      {"-(2) + 5", ExprValue::Number(3)},
      {"- -2", ExprValue::Number(2)},
      {"1.5 + .5", ExprValue::Number(2)},
      {"not 0", ExprValue::Number(1)},
      {"NOT 'x'", ExprValue::Number(0)},
      {"Not ' '", ExprValue::Number(1)},
      {"1 and 0 or 1", ExprValue::Number(1)},
      {"1 or 0 and 0", ExprValue::Number(1)},
      {"not 1 = 2", ExprValue::Number(1)},
      {"(1 or 0) and 0", ExprValue::Number(0)},
      {"2 >= 2 AND 2 <= 2 AND 1 < 2 AND 2 > 1 AND 1 <> 2", ExprValue::Number(1)},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    ExprValue v = Eval(c.text);
    ASSERT_EQ(v.isText(), c.expected.isText());
    if (v.isText()) {
      EXPECT_EQ(v.text(), c.expected.text());
    } else {
      EXPECT_EQ(v.number(), c.expected.number());
    }
  }
}

struct BadCase {
  const char* text;
  ExprCode code;
  const char* says;  // part of the status text
};

TEST_F(ExpressionTest, TextsThatDoNotParseSayWhatAndWhere) {
  const BadCase cases[] = {
      {"(sno:done='Y'", ExprCode::Syntax, "expected ')' at position 14, found end of text"},
      {"sno:done='Y')", ExprCode::Syntax, "unexpected ')' at position 13"},
      {"sno:done='Y", ExprCode::Syntax, "unterminated text at position 10"},
      {"FOO(1)", ExprCode::Syntax, "unknown function 'FOO' at position 1"},
      {"UPPER(sno:topic, 1)", ExprCode::Syntax, "UPPER takes 1 argument, not 2"},
      {"INSTRING('a', sno:topic) <> 0", ExprCode::Syntax, "INSTRING takes 4 arguments, not 2"},
      {"TODAY(1)", ExprCode::Syntax, "TODAY takes 0 arguments, not 1"},
      {"sno:done = 'Y' xyz", ExprCode::Syntax, "unexpected 'xyz' at position 16"},
      {"sno:nosuch = 1", ExprCode::UnknownName, "unknown name 'sno:nosuch' at position 1"},
      {"sno:done = = 'Y'", ExprCode::Syntax, "expected a value at position 12"},
      {"and", ExprCode::Syntax, "expected a value at position 1"},
      {"sno:done = 'Y' and", ExprCode::Syntax, "expected a value at position 19, found end of text"},
      {"sno:done != 'Y'", ExprCode::Syntax, "unexpected character '!' at position 10"},
      {"()", ExprCode::Syntax, "expected a value at position 2, found ')'"},
      {"1 = 1 = 1", ExprCode::Syntax, "unexpected '=' at position 7"},
      {"FORMAT(sno:notedate, 'x')", ExprCode::Syntax, "expected a picture"},
      {"FORMAT(sno:notedate, @x9)", ExprCode::Syntax, "bad picture '@x9'"},
      {"FORMAT(sno:notedate, @pPage", ExprCode::Syntax, "unterminated pattern picture"},
      {"@d17 = 1", ExprCode::Syntax, "FORMAT's second argument"},
      {"UPPER(sno:topic", ExprCode::Syntax, "expected ',' or ')'"},
      {"sno:topic = 'a' # 1", ExprCode::Syntax, "unexpected character '#'"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto e = Expression::Parse(c.text, scope_);
    ASSERT_FALSE(e.ok());
    EXPECT_EQ(e.status().CodeIn<ExprCode>(), c.code);
    EXPECT_NE(e.status().text().find(c.says), std::string::npos) << e.status().text();
  }
}

TEST_F(ExpressionTest, DeepNestingIsRefusedAndLongFlatTextsWork) {
  for (const std::string& opener : {std::string("("), std::string("NOT "), std::string("-"), std::string("UPPER(")}) {
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += opener;
    deep += "1";
    auto e = Expression::Parse(deep, scope_);
    ASSERT_FALSE(e.ok()) << opener;
    EXPECT_NE(e.status().text().find("nested more than"), std::string::npos) << e.status().text();
  }
  std::string nested = std::string(kExprMaxDepth, '(') + "1" + std::string(kExprMaxDepth, ')');
  EXPECT_EQ(Eval(nested).number(), 1);

  std::string conditions = "sno:done='N'", sum = "1";
  for (int i = 0; i < 10000; ++i) {
    conditions += " AND sno:done='N'";
    sum += "+1";
  }
  Load(notes_[0]);
  EXPECT_TRUE(Parse(conditions).Passes());
  EXPECT_EQ(Eval(sum).number(), 10001);
}

// Random runs of the language's pieces: every text either parses and
// evaluates, or is refused with a position; none crashes or hangs.
TEST_F(ExpressionTest, RandomTextsParseOrAreRefusedWithAPosition) {
  const char* pieces[] = {"(", ")", "'", "'a''b'", "sno:topic", "SNO:REMINDERDATE", "sno:x", " and ", " OR ",
                          "not ", "=", "<>", "<", ">=", "+", "-", "1", "3.5", ",", "TODAY()", "UPPER(",
                          "INSTRING(", "SUB(", "LEFT(", "FORMAT(", "@d17", "@pPage <<<#p", "@n", "#", " ", "''"};
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  Load(notes_[1]);
  int parsed = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    int n = 1 + next() % 12;
    for (int i = 0; i < n; ++i) text += pieces[next() % (sizeof pieces / sizeof *pieces)];
    auto e = Expression::Parse(text, scope_);
    if (e.ok()) {
      ++parsed;
      e->Evaluate();
    } else {
      EXPECT_NE(e.status().text().find("position"), std::string::npos) << text << ": " << e.status().text();
    }
  }
  EXPECT_GT(parsed, 100);  // the generator does reach valid texts
}

TEST_F(ExpressionTest, ABlankTextIsNoFilter) {
  for (const char* text : {"", "   "}) {
    auto e = Expression::Parse(text, scope_);
    ASSERT_TRUE(e.ok());
    EXPECT_TRUE(e->empty());
    EXPECT_EQ(e->root(), nullptr);
    EXPECT_TRUE(e->Passes());
  }
  EXPECT_TRUE(Expression().Passes());
}

// The tree can be walked by a caller that wants to turn plain conditions into
// database conditions.
TEST_F(ExpressionTest, TheTreeShowsConditionsAndNames) {
  Expression e = Parse("sno:done='N' and sno:reminderdate > ''");
  const ExprNode* root = e.root();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->kind, ExprNodeKind::And);
  ASSERT_EQ(root->children.size(), 2u);
  const ExprNode& second = *root->children[1];
  EXPECT_EQ(second.kind, ExprNodeKind::Compare);
  EXPECT_EQ(second.compare, ExprCompare::Greater);
  EXPECT_EQ(second.children[0]->kind, ExprNodeKind::Field);
  EXPECT_EQ(second.children[0]->name, "SNO:REMINDERDATE");
  EXPECT_EQ(second.children[0]->field->kind(), ExprFieldKind::Date);
  EXPECT_EQ(second.children[1]->kind, ExprNodeKind::Literal);
  EXPECT_EQ(second.children[1]->literal.text(), "");
}

}  // namespace
}  // namespace quillora
