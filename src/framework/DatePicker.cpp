#include "framework/DatePicker.h"

#include <memory>

#include "framework/WindowController.h"
#include "platform/base/Clock.h"
#include "platform/event/KeyCode.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora {

namespace {

// Control numbers of resources/windows/DatePicker.win.
constexpr int kMonthYear = 2;
constexpr int kPreviousYear = 3;
constexpr int kPreviousMonth = 4;
constexpr int kPreviousWeek = 5;
constexpr int kNextWeek = 6;
constexpr int kNextMonth = 7;
constexpr int kNextYear = 8;
constexpr int kFirstDay = 17;  // row 1, Sunday
constexpr int kDayCells = 42;  // six weeks of seven days
constexpr int kToday = 59;
constexpr int kClose = 60;

constexpr int kLeftKey = 0x25;
constexpr int kRightKey = 0x27;

constexpr int kBlack = 0x000000;
constexpr int kWeekendRed = 0x0000FF;

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

bool IsDayCell(int control) { return control >= kFirstDay && control < kFirstDay + kDayCells; }

// A month `months` away from (year, month), keeping the day when it exists.
DayNumber ShiftedMonth(const CivilDate& d, int months) {
  int index = d.year * 12 + (d.month - 1) + months;
  int year = index / 12;
  int month = index % 12 + 1;
  int day = d.day <= DaysInMonth(year, month) ? d.day : 1;
  return DayFromDate(year, month, day);
}

class PickerSession {
 public:
  PickerSession(Window& window, DayNumber start, bool selectOnClose)
      : window_(window), current_(start), selectOnClose_(selectOnClose) {}

  DatePicker::Answer Run() {
    Draw();
    window_.Open();
    for (;;) {
      Event e = window_.NextEvent();
      switch (e.code) {
        case EventCode::OpenWindow:
          window_.Select(kClose);
          break;
        case EventCode::Accepted:
          if (OnAccepted(e.control)) return answer_;
          break;
        case EventCode::Selected:
          if (IsDayCell(e.control)) ChooseCell(e.control);
          break;
        case EventCode::AlertKey:
          if (OnKey(e.keyCode)) return answer_;
          break;
        case EventCode::CloseWindow:
        case EventCode::CloseDown:
          return Finish(false);
        default:
          break;
      }
    }
  }

 private:
  // True when the picker is done.
  bool OnAccepted(int control) {
    switch (control) {
      case kPreviousYear: Move(PickerMove::PreviousYear); return false;
      case kPreviousMonth: Move(PickerMove::PreviousMonth); return false;
      case kPreviousWeek: Move(PickerMove::PreviousWeek); return false;
      case kNextWeek: Move(PickerMove::NextWeek); return false;
      case kNextMonth: Move(PickerMove::NextMonth); return false;
      case kNextYear: Move(PickerMove::NextYear); return false;
      case kToday:
        current_ = CurrentClock().Today();
        Draw();
        return false;
      case kClose:
        return PressClose();
      default:
        break;
    }
    if (IsDayCell(control) && CellDay(control) != kNoDate) {
      current_ = CellDay(control);
      Finish(true);
      return true;
    }
    return false;
  }

  bool OnKey(int key) {
    PickerMove move;
    switch (key) {
      case KeyCode::Up: move = PickerMove::PreviousWeek; break;
      case KeyCode::Down: move = PickerMove::NextWeek; break;
      case kLeftKey: move = PickerMove::PreviousDay; break;
      case kRightKey: move = PickerMove::NextDay; break;
      case KeyCode::Enter:
        if (window_.Focus() == kClose) return PressClose();
        FocusNext();
        return false;
      default:
        return false;
    }
    Move(move);
    window_.Select(kClose);
    return false;
  }

  bool PressClose() {
    Finish(selectOnClose_);
    return true;
  }

  DatePicker::Answer Finish(bool chosen) {
    answer_.response = chosen ? Response::Completed : Response::Cancelled;
    answer_.date = chosen ? current_ : kNoDate;
    return answer_;
  }

  void Move(PickerMove move) {
    current_ = MovePickerDate(current_, move);
    Draw();
  }

  // Enter away from Close: the focus goes on to the next control that can take
  // it, as Tab would move it, and a day button reached that way is selected.
  void FocusNext() {
    std::vector<int> order;
    for (int number : window_.ControlNumbers()) {
      const ControlView* c = window_.Control(number);
      if (c && c->kind == ControlKind::Button && !c->hidden && !c->disabled) order.push_back(number);
    }
    if (order.empty()) return;
    std::size_t next = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i] == window_.Focus()) next = (i + 1) % order.size();
    window_.Select(order[next]);
    if (IsDayCell(order[next])) ChooseCell(order[next]);
  }

  void ChooseCell(int control) {
    DayNumber day = CellDay(control);
    if (day == kNoDate || day == current_) return;
    current_ = day;
    Draw();
  }

  DayNumber FirstOfMonth() const {
    CivilDate d = DateFromDay(current_);
    return DayFromDate(d.year, d.month, 1);
  }

  // The date a day cell shows in the current month; kNoDate for a blank cell.
  DayNumber CellDay(int control) const {
    CivilDate d = DateFromDay(current_);
    int day = control - kFirstDay - WeekdayOf(FirstOfMonth()) + 1;
    if (day < 1 || day > DaysInMonth(d.year, d.month)) return kNoDate;
    return DayFromDate(d.year, d.month, day);
  }

  void Draw() {
    window_.SetText(kMonthYear, PickerMonthTitle(current_));
    for (int control = kFirstDay; control < kFirstDay + kDayCells; ++control) {
      const ControlView* now = window_.Control(control);
      if (!now) continue;
      ControlView view = *now;
      DayNumber day = CellDay(control);
      view.hidden = day == kNoDate;
      if (day != kNoDate) {
        int column = (control - kFirstDay) % 7;
        view.text = std::to_string(DateFromDay(day).day);
        view.textColor = column == 0 || column == 6 ? kWeekendRed : kBlack;
        view.font.bold = view.font.underline = day == current_;
      }
      if (!(view.hidden == now->hidden && view.text == now->text && view.textColor == now->textColor &&
            view.font.bold == now->font.bold && view.font.underline == now->font.underline))
        window_.SetControl(view);
    }
  }

  Window& window_;
  DayNumber current_;
  bool selectOnClose_;
  DatePicker::Answer answer_;
};

}  // namespace

bool InPickerRange(DayNumber day) {
  return day != kNoDate && day >= DayFromDate(kPickerFirstDate) && day <= DayFromDate(kPickerLastDate);
}

DayNumber MovePickerDate(DayNumber current, PickerMove move) {
  CivilDate d = DateFromDay(current);
  DayNumber moved = kNoDate;
  switch (move) {
    case PickerMove::PreviousYear: moved = ShiftedMonth(d, -12); break;
    case PickerMove::PreviousMonth: moved = ShiftedMonth(d, -1); break;
    case PickerMove::PreviousWeek: moved = current - 7; break;
    case PickerMove::NextWeek: moved = current + 7; break;
    case PickerMove::NextMonth: moved = ShiftedMonth(d, 1); break;
    case PickerMove::NextYear: moved = ShiftedMonth(d, 12); break;
    case PickerMove::PreviousDay: moved = current - 1; break;
    case PickerMove::NextDay: moved = current + 1; break;
  }
  return InPickerRange(moved) ? moved : current;
}

std::string PickerMonthTitle(DayNumber day) {
  CivilDate d = DateFromDay(day);
  if (d.month < 1 || d.month > 12) return {};
  return std::string(kMonthNames[d.month - 1]) + " " + std::to_string(d.year);
}

DatePicker::Answer DatePicker::Ask(std::string_view title, DayNumber date) {
  Result<std::unique_ptr<Window>> built = BuildWindow("DatePicker");
  if (!built.ok()) return Answer{Response::Cancelled, kNoDate};
  std::unique_ptr<Window> window = std::move(built.value());
  window->SetTitle(title);
  DayNumber start = InPickerRange(date) ? date : CurrentClock().Today();
  Answer answer = PickerSession(*window, start, selectOnClose_).Run();
  window->Close();
  return answer;
}

}  // namespace quillora
