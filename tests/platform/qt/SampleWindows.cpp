#include "SampleWindows.h"

#include "QtFixture.h"

namespace quillora::testing {

namespace {

ControlView Button(int number, DialogRect rect, std::string text, std::string icon) {
  ControlView c = MakeControl(number, ControlKind::Button, rect, std::move(text));
  c.icon = std::move(icon);
  c.iconLeft = true;
  return c;
}

ControlView On(ControlView c, int parent) {
  c.parent = parent;
  return c;
}

ListRow Row(bool mark, const char* reminder, const char* date, const char* topic, const char* memo) {
  ListRow row;
  row.cells = {{reminder, mark ? 1 : 0}, {date}, {topic}, {memo}};
  return row;
}

}  // namespace

WindowView MainListView(int id, int thread) {
  WindowView v;
  v.window.id = id;
  v.window.thread = thread;
  v.window.title = "Quillora";
  v.window.geometry = {0, 0, 353, 270};
  v.window.centered = true;
  v.window.resizable = true;
  v.window.font = {"MS Sans Serif", 8};
  v.window.icon = "~brevin.ico";
  auto& c = v.controls;
  ControlView exit = MakeControl(1, ControlKind::MenuItem, {}, "E&xit");
  exit.standardAction = "close";
  c.push_back(exit);
  c.push_back(MakeControl(2, ControlKind::MenuItem, {}, "P&rinter Setup"));
  c.push_back(MakeControl(4, ControlKind::MenuItem, {}, "A&bout"));
  ControlView mailSupport = MakeControl(5, ControlKind::Button, {5, 3, 65, 15}, "Email Support");
  mailSupport.justify = Justify::Left;
  c.push_back(mailSupport);
  ControlView sheet = MakeControl(kSheet, ControlKind::Sheet, {4, 19, 347, 162});
  sheet.selected = kTabEverything;
  c.push_back(sheet);
  ControlView notes = On(MakeControl(kTabNotes, ControlKind::Tab, {}, "Notes Only"), kSheet);
  notes.tip = "Displays notes that are NOT reminders.";
  c.push_back(notes);
  c.push_back(On(MakeControl(9, ControlKind::Tab, {}, "Current Reminders"), kSheet));
  c.push_back(On(MakeControl(10, ControlKind::Tab, {}, "Done Items"), kSheet));
  c.push_back(On(MakeControl(kTabEverything, ControlKind::Tab, {}, "Everything"), kSheet));
  c.push_back(On(MakeControl(12, ControlKind::Prompt, {205, 21, kAutoSize, kAutoSize}, "Select By TOPIC:"), kTabEverything));
  ControlView locator = On(MakeControl(kLocator, ControlKind::Entry, {265, 19, 83, 10}), kTabEverything);
  locator.immediate = true;
  locator.maxLength = 60;
  c.push_back(locator);
  ControlView list = MakeControl(kList, ControlKind::List, {8, 50, 339, 142});
  list.hScroll = list.vScroll = true;
  list.iconList = {"~mark.ico"};
  list.columns = {{50, Justify::Right, 2, "Reminder Date", Justify::Center, true, true, true},
                  {39, Justify::Left, 2, "NoteDate", Justify::Left, true, true},
                  {80, Justify::Left, 2, "Topic", Justify::Left, true, true},
                  {140, Justify::Left, 2, "Main Memo", Justify::Left, true, true}};
  list.rows = {Row(true, "3/14/2026", "3/01/2026", "Dentist", "Call to move the appointment"),
               Row(false, "", "3/02/2026", "Groceries", "Milk, bread, coffee, apples"),
               Row(true, "3/15/2026", "3/03/2026", "Taxes", "Gather receipts \xE2\x80\x93 due next month"),
               Row(false, "", "3/04/2026", "Books", "Return the library books")};
  list.selected = 2;
  list.thumb = 30;
  c.push_back(list);
  c.push_back(Button(kInsert, {5, 200, 65, 30}, "&Add New Note", "insert3.ico"));
  ControlView change = Button(kChange, {90, 200, 65, 30}, "&Change", "chg4.ico");
  change.isDefault = true;
  c.push_back(change);
  c.push_back(Button(kHelp, {175, 200, 65, 30}, "Help", "*help"));
  c.push_back(Button(kClose, {260, 200, 72, 30}, "Close", "close.ico"));
  ControlView print = Button(20, {5, 237, 65, 30}, "&Print One Note", "*print");
  print.tip = "Print highlighted note";
  c.push_back(print);
  c.push_back(Button(21, {90, 237, 65, 30}, "&Delete", "delete4.ico"));
  c.push_back(Button(22, {175, 237, 65, 30}, "View Archive", "padpencl.ico"));
  c.push_back(Button(23, {261, 237, 72, 14}, "Find By...", "View.ico"));
  c.push_back(Button(24, {261, 253, 71, 14}, "Print Find By's", "*print"));
  return v;
}

WindowView NoteFormView(int id, int thread) {
  constexpr int kWhite = 0xFFFFFF, kRed = 0x0000FF;
  WindowView v;
  v.window.id = id;
  v.window.thread = thread;
  v.window.title = "Changing a Note";
  v.window.geometry = {0, 0, 365, 293};
  v.window.centered = true;
  v.window.resizable = true;
  v.window.font = {"MS Sans Serif", 8};
  v.window.icon = "~brevin.ico";
  v.window.wallpaper = "notepad.bmp";
  auto& c = v.controls;
  auto white = [&](ControlView control) {
    control.textColor = kWhite;
    return control;
  };
  c.push_back(MakeControl(1, ControlKind::MenuItem, {}, "&Copy"));
  c.push_back(MakeControl(2, ControlKind::MenuItem, {}, "&Paste"));
  c.push_back(MakeControl(3, ControlKind::MenuItem, {}, "C&ut"));
  c.push_back(white(MakeControl(20, ControlKind::String, {53, 36, kAutoSize, kAutoSize}, "Date:")));
  c.push_back(white(MakeControl(21, ControlKind::String, {72, 36, kAutoSize, kAutoSize}, "3/01/2026")));
  c.push_back(white(MakeControl(6, ControlKind::Prompt, {50, 49, 20, 10}, "&Topic:")));
  ControlView topic = MakeControl(4, ControlKind::Entry, {72, 50, 141, 10}, "Dentist");
  topic.tip = "Topic max length is 60 characters";
  topic.maxLength = 60;
  c.push_back(topic);
  c.push_back(white(MakeControl(5, ControlKind::Check, {71, 66, kAutoSize, kAutoSize}, "Done")));
  c.push_back(white(MakeControl(22, ControlKind::Prompt, {146, 68, kAutoSize, kAutoSize}, "Reminder Date:")));
  c.push_back(MakeControl(7, ControlKind::Entry, {199, 68, 60, 10}, "3/14/2026"));
  ControlView calendar = MakeControl(8, ControlKind::Button, {262, 63, 24, 19});
  calendar.icon = "Calendar-32.ico";
  c.push_back(calendar);
  c.push_back(white(MakeControl(23, ControlKind::Prompt, {31, 72, kAutoSize, kAutoSize}, "&Memo:")));
  ControlView memo = MakeControl(9, ControlKind::Text, {29, 84, 300, 121},
                                 "Call to move the appointment.\r\nAsk about the Thursday slot.");
  memo.vScroll = memo.hScroll = true;
  c.push_back(memo);
  c.push_back(white(MakeControl(10, ControlKind::Prompt, {30, 210, kAutoSize, kAutoSize}, "Email Address:")));
  c.push_back(MakeControl(11, ControlKind::Entry, {80, 209, 205, 10}, "dentist@example.com"));
  ControlView mail = MakeControl(12, ControlKind::Button, {288, 207, 50, 11}, "Send Mail");
  mail.textColor = kRed;
  c.push_back(mail);
  c.push_back(white(MakeControl(13, ControlKind::Prompt, {30, 222, kAutoSize, kAutoSize}, "URL:")));
  c.push_back(MakeControl(14, ControlKind::Entry, {66, 222, 219, 10}, "www.example.com"));
  ControlView url = MakeControl(15, ControlKind::Button, {288, 222, 50, 11}, "GoToURL");
  url.textColor = kRed;
  url.justify = Justify::Left;
  c.push_back(url);
  c.push_back(white(MakeControl(16, ControlKind::Check, {29, 245, kAutoSize, kAutoSize}, "Archive This Record?")));
  ControlView ok = Button(17, {151, 237, 60, 30}, "OK", "*ok");
  ok.isDefault = true;
  c.push_back(ok);
  c.push_back(Button(18, {231, 237, 60, 30}, "Cancel", "*cancel"));
  ControlView region = MakeControl(100, ControlKind::Region, {288, 207, 50, 11});
  region.cursor = "~hand.cur";
  c.push_back(region);
  return v;
}

WindowView SmallView(int id, int thread, const std::string& title) {
  WindowView v;
  v.window.id = id;
  v.window.thread = thread;
  v.window.title = title;
  v.window.geometry = {0, 0, 160, 60};
  v.window.font = {"MS Sans Serif", 8};
  v.controls.push_back(MakeControl(1, ControlKind::Button, {50, 35, 60, 16}, "&Press"));
  v.controls.push_back(MakeControl(2, ControlKind::Entry, {10, 10, 140, 10}));
  return v;
}

}  // namespace quillora::testing
