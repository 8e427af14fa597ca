#include "framework/DatePicker.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/WindowController.h"
#include "framework/WindowScenario.h"
#include "platform/base/Clock.h"
#include "platform/event/KeyCode.h"
#include "support/CodePrinters.h"
#include "support/doubles/FixedClock.h"

namespace quillora {
namespace {

constexpr int kLeft = 0x25;
constexpr int kRight = 0x27;

DayNumber D(int y, int m, int d) { return DayFromDate(y, m, d); }

TEST(DatePickerMoves, MonthsYearsWeeksAndDays) {
  struct Case {
    DayNumber from;
    PickerMove move;
    DayNumber to;
  } cases[] = {
      {D(2009, 1, 31), PickerMove::NextMonth, D(2009, 2, 1)},      // no 31 February
      {D(2008, 2, 29), PickerMove::NextYear, D(2009, 2, 1)},       // common year
      {D(2008, 2, 29), PickerMove::PreviousYear, D(2007, 2, 1)},
      {D(2004, 2, 29), PickerMove::NextYear, D(2005, 2, 1)},
      {D(2008, 2, 29), PickerMove::NextMonth, D(2008, 3, 29)},
      {D(2009, 3, 31), PickerMove::NextMonth, D(2009, 4, 1)},      // no 31 April
      {D(2009, 3, 31), PickerMove::PreviousMonth, D(2009, 2, 1)},
      {D(2009, 12, 15), PickerMove::NextMonth, D(2010, 1, 15)},    // over the year's end
      {D(2010, 1, 15), PickerMove::PreviousMonth, D(2009, 12, 15)},
      {D(2009, 5, 10), PickerMove::NextYear, D(2010, 5, 10)},
      {D(2009, 5, 10), PickerMove::PreviousYear, D(2008, 5, 10)},
      {D(2009, 2, 26), PickerMove::NextWeek, D(2009, 3, 5)},
      {D(2009, 3, 5), PickerMove::PreviousWeek, D(2009, 2, 26)},
      {D(2009, 12, 31), PickerMove::NextDay, D(2010, 1, 1)},
      {D(2010, 1, 1), PickerMove::PreviousDay, D(2009, 12, 31)},
      // Moves that would leave 1 January 1801 - 31 December 2099 stay put.
      {D(1801, 1, 1), PickerMove::PreviousDay, D(1801, 1, 1)},
      {D(1801, 1, 5), PickerMove::PreviousWeek, D(1801, 1, 5)},
      {D(1801, 1, 20), PickerMove::PreviousMonth, D(1801, 1, 20)},
      {D(1801, 12, 20), PickerMove::PreviousYear, D(1801, 12, 20)},
      {D(2099, 12, 31), PickerMove::NextDay, D(2099, 12, 31)},
      {D(2099, 12, 28), PickerMove::NextWeek, D(2099, 12, 28)},
      {D(2099, 12, 1), PickerMove::NextMonth, D(2099, 12, 1)},
      {D(2099, 1, 1), PickerMove::NextYear, D(2099, 1, 1)},
      {D(1802, 1, 1), PickerMove::PreviousYear, D(1801, 1, 1)},     // the edges themselves are in range
      {D(2098, 12, 31), PickerMove::NextYear, D(2099, 12, 31)},
  };
  for (const Case& c : cases) {
    CivilDate f = DateFromDay(c.from);
    EXPECT_EQ(MovePickerDate(c.from, c.move), c.to)
        << f.year << "-" << f.month << "-" << f.day << " move " << static_cast<int>(c.move);
  }
}

TEST(DatePickerMoves, RangeAndMonthTitle) {
  EXPECT_FALSE(InPickerRange(kNoDate));
  EXPECT_TRUE(InPickerRange(D(1801, 1, 1)));
  EXPECT_TRUE(InPickerRange(D(2099, 12, 31)));
  EXPECT_FALSE(InPickerRange(D(2100, 1, 1)));
  EXPECT_EQ(PickerMonthTitle(D(2009, 3, 17)), "March 2009");
  EXPECT_EQ(PickerMonthTitle(D(1801, 12, 1)), "December 1801");
}

class DatePickerTest : public testing::WindowScenario {
 protected:
  void SetUp() override {
    WindowScenario::SetUp();
    services.Install({.clock = &clock});
  }
  // Runs the picker on a program thread; returns its window.
  int Open(DayNumber date, bool selectOnClose = true) {
    Start([this, date, selectOnClose] {
      DatePicker picker;
      picker.SetSelectOnClose(selectOnClose);
      answer = picker.Ask("Select a Date", date);
    });
    return display.WindowTitled("Select a Date");
  }
  std::string Month(int w) { return display.Text(w, "?MONTHYEAR"); }
  const ControlView* Cell(int w, int cell) {
    view = *display.View(w);
    return FindControl(view, 16 + cell);
  }

  FixedClock clock{D(2009, 3, 17)};
  DatePicker::Answer answer;
  WindowView view;
};

TEST_F(DatePickerTest, BlankOrOutOfRangeStartsOnTodayWithTheFocusOnClose) {
  for (DayNumber start : {kNoDate, D(2100, 1, 1)}) {
    int w = Open(start);
    ASSERT_NE(w, 0);
    EXPECT_EQ(Month(w), "March 2009");
    EXPECT_EQ(display.Focus(w), 60);
    ASSERT_TRUE(display.Press(w, "?CLOSE"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(answer.response, Response::Completed);
    EXPECT_EQ(answer.date, D(2009, 3, 17));
  }
}

TEST_F(DatePickerTest, GridStartsOnTheFirstsWeekdayWithRedWeekendsAndTheCurrentDayMarked) {
  // 1 April 2009 is a Wednesday: cells 1-3 are blank, 4 holds the 1st, 33 the 30th.
  int w = Open(D(2009, 4, 18));
  EXPECT_EQ(Month(w), "April 2009");
  for (int cell : {1, 2, 3}) EXPECT_TRUE(Cell(w, cell)->hidden) << cell;
  EXPECT_FALSE(Cell(w, 4)->hidden);
  EXPECT_EQ(Cell(w, 4)->text, "1");
  EXPECT_EQ(Cell(w, 33)->text, "30");
  for (int cell = 34; cell <= 42; ++cell) EXPECT_TRUE(Cell(w, cell)->hidden) << cell;
  // Sunday 5 and Saturday 4 red, Monday 6 black; Saturday 18 bold and underlined.
  EXPECT_EQ(Cell(w, 8)->textColor, 0x0000FF);
  EXPECT_EQ(Cell(w, 7)->textColor, 0x0000FF);
  EXPECT_EQ(Cell(w, 9)->textColor, 0x000000);
  EXPECT_TRUE(Cell(w, 21)->font.bold);
  EXPECT_TRUE(Cell(w, 21)->font.underline);
  EXPECT_EQ(Cell(w, 21)->text, "18");
  EXPECT_FALSE(Cell(w, 20)->font.bold);
  // The marking follows the current date.
  ASSERT_TRUE(display.Press(w, "?NEXTWEEK"));
  Idle();
  EXPECT_FALSE(Cell(w, 21)->font.bold);
  EXPECT_TRUE(Cell(w, 28)->font.underline);
  // 1 March 2009 is a Sunday: the grid starts in the first cell; February 2009 has 28 days.
  ASSERT_TRUE(display.Press(w, "?PREVMONTH"));
  ASSERT_TRUE(display.Press(w, "?PREVMONTH"));
  Idle();
  EXPECT_EQ(Month(w), "February 2009");
  EXPECT_EQ(Cell(w, 1)->text, "1");
  EXPECT_EQ(Cell(w, 28)->text, "28");
  EXPECT_TRUE(Cell(w, 29)->hidden);
  display.PressCloseBox(w);
  ASSERT_TRUE(Ended());
}

TEST_F(DatePickerTest, ButtonsMoveTheCurrentDate) {
  struct Case {
    DayNumber start;
    const char* button;
    DayNumber chosen;
  } cases[] = {
      {D(2009, 1, 31), "?NEXTMONTH", D(2009, 2, 1)},
      {D(2008, 2, 29), "?NEXTYEAR", D(2009, 2, 1)},
      {D(2008, 2, 29), "?PREVYEAR", D(2007, 2, 1)},
      {D(2009, 1, 15), "?PREVMONTH", D(2008, 12, 15)},
      {D(2009, 1, 3), "?PREVWEEK", D(2008, 12, 27)},
      {D(2009, 12, 30), "?NEXTWEEK", D(2010, 1, 6)},
      {D(2001, 6, 6), "&Today", D(2009, 3, 17)},
      {D(2099, 12, 31), "?NEXTYEAR", D(2099, 12, 31)},
  };
  for (const Case& c : cases) {
    int w = Open(c.start);
    ASSERT_TRUE(display.Press(w, c.button)) << c.button;
    ASSERT_TRUE(display.Press(w, "&Close"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(answer.response, Response::Completed) << c.button;
    EXPECT_EQ(answer.date, c.chosen) << c.button;
  }
}

TEST_F(DatePickerTest, ArrowKeysMoveAndPutTheFocusOnClose) {
  int w = Open(D(2009, 3, 17));
  struct Step {
    int key;
    DayNumber after;
  } steps[] = {{KeyCode::Up, D(2009, 3, 10)},
               {KeyCode::Down, D(2009, 3, 17)},
               {kLeft, D(2009, 3, 16)},
               {kRight, D(2009, 3, 17)},
               {KeyCode::Down, D(2009, 3, 24)},
               {KeyCode::Down, D(2009, 3, 31)},
               {kRight, D(2009, 4, 1)}};
  for (const Step& s : steps) {
    ASSERT_TRUE(display.Focus(w, "?TODAY"));
    ASSERT_TRUE(display.PressKey(w, s.key));
    Idle();
    EXPECT_EQ(display.Focus(w), 60) << s.key;
    CivilDate d = DateFromDay(s.after);
    EXPECT_EQ(Month(w), PickerMonthTitle(s.after));
    const ControlView* marked = nullptr;
    view = *display.View(w);
    for (int cell = 1; cell <= 42; ++cell)
      if (FindControl(view, 16 + cell)->font.bold) marked = FindControl(view, 16 + cell);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->text, std::to_string(d.day)) << s.key;
  }
  // Enter on Close takes the current date.
  ASSERT_TRUE(display.PressKey(w, KeyCode::Enter));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(answer.date, D(2009, 4, 1));
}

TEST_F(DatePickerTest, EnterAwayFromCloseMovesTheFocusOn) {
  int w = Open(D(2009, 4, 18));  // cell 4 holds 1 April
  ASSERT_TRUE(display.Focus(w, "?DAY4"));
  Idle();
  ASSERT_TRUE(display.PressKey(w, KeyCode::Enter));
  Idle();
  EXPECT_EQ(display.Focus(w), 16 + 5);
  EXPECT_TRUE(Cell(w, 5)->font.bold);  // 2 April, reached as Tab reaches it, is selected
  ASSERT_TRUE(display.Focus(w, "?TODAY"));
  ASSERT_TRUE(display.PressKey(w, KeyCode::Enter));
  Idle();
  EXPECT_EQ(display.Focus(w), 60);
  EXPECT_TRUE(display.IsOpen(w));
  ASSERT_TRUE(display.PressKey(w, KeyCode::Enter));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(answer.response, Response::Completed);
  EXPECT_EQ(answer.date, D(2009, 4, 2));
}

TEST_F(DatePickerTest, DayButtonsSelectAndChoose) {
  int w = Open(D(2009, 4, 18));
  ASSERT_TRUE(display.Focus(w, "?DAY10"));  // 7 April
  Idle();
  EXPECT_TRUE(Cell(w, 10)->font.bold);
  EXPECT_TRUE(display.IsOpen(w));
  ASSERT_TRUE(display.Press(w, "?DAY25"));  // 22 April
  ASSERT_TRUE(Ended());
  EXPECT_EQ(answer.response, Response::Completed);
  EXPECT_EQ(answer.date, D(2009, 4, 22));
}

TEST_F(DatePickerTest, CloseBoxAndEscapeChooseNothingAndCloseNeedsSelectOnClose) {
  // Escape is the close box's key, not Close's: it leaves the date as it was,
  // whatever the picker shows, with the focus on Close or elsewhere.
  struct Way {
    const char* name;
    std::function<bool(int)> close;
  };
  const Way ways[] = {
      {"close box", [&](int w) { return display.PressCloseBox(w); }},
      {"Escape on Close", [&](int w) { return display.PressKey(w, KeyCode::Esc); }},
      {"Escape on a day", [&](int w) { return display.Focus(w, "?DAY20") && display.PressKey(w, KeyCode::Esc); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    int w = Open(D(2009, 4, 18));
    ASSERT_TRUE(display.Press(w, "?NEXTMONTH"));
    ASSERT_TRUE(way.close(w));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(answer.response, Response::Cancelled);
    EXPECT_EQ(answer.date, kNoDate);
    EXPECT_FALSE(display.IsOpen(w));
  }

  int w = Open(D(2009, 4, 18), /*selectOnClose=*/false);
  ASSERT_TRUE(display.Press(w, "?CLOSE"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(answer.response, Response::Cancelled);
  EXPECT_FALSE(display.IsOpen(w));
}

}  // namespace
}  // namespace quillora
