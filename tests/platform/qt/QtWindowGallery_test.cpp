// Every window description the program has, built by the window builder and
// shown by the Qt display with sample notes in it, saved as a screenshot
// (screenshots/qt_<name>.png) to be looked at. Each must build, open at its
// described size, and show every visible control inside the window.

#include <QAbstractButton>
#include <QLabel>
#include <atomic>
#include <string>

#include "QtFixture.h"
#include "platform/base/Text.h"
#include "platform/display/qt/QtWindow.h"
#include "platform/thread/ThreadContext.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora::testing {
namespace {

struct SampleNote {
  const char* topic;
  const char* noteDate;
  const char* reminderDate;
  const char* memo;
};
constexpr SampleNote kNotes[] = {
    {"Dentist", "3/01/2026", "3/14/2026", "Call to move the appointment to a Thursday afternoon"},
    {"Groceries", "3/02/2026", "", "Milk, bread, coffee, apples and rice"},
    {"Taxes", "3/03/2026", "3/15/2026", "Gather the receipts and the bank statements"},
    {"Books", "3/04/2026", "", "Return the library books before Saturday"},
    {"Car service", "3/05/2026", "3/20/2026", "Oil change and tyre rotation at the garage"},
    {"Birthday", "3/06/2026", "3/09/2026", "Buy a present for Anna and book a table"},
};

bool Has(const std::string& text, const char* word) { return UpperAscii(text).find(word) != std::string::npos; }

// A sample value for an empty entry, chosen by what its label names.
std::string SampleText(const ControlView& c) {
  if (Has(c.label, "EMAIL")) return "dentist@example.com";
  if (Has(c.label, "URL")) return "www.example.com";
  if (Has(c.label, "REMINDERDATE")) return "3/14/2026";
  if (Has(c.label, "DATE")) return "3/01/2026";
  if (Has(c.label, "MEMO")) return "Call to move the appointment.\r\nAsk about the Thursday slot.";
  if (Has(c.label, "TOPIC")) return "Dentist";
  if (Has(c.label, "QUERYNAME")) return "Overdue";
  if (Has(c.label, "PAGESTOPRINT")) return "1-6";
  return {};
}

// Sample rows for a list, each cell chosen by its column's header.
std::vector<ListRow> SampleRows(const ControlView& list) {
  std::vector<ListRow> rows;
  for (const SampleNote& note : kNotes) {
    ListRow row;
    for (const ListColumn& column : list.columns) {
      ListCell cell;
      const std::string& h = column.header;
      if (Has(h, "REMINDER")) {
        cell.text = note.reminderDate;
        cell.icon = *note.reminderDate && column.hasIcon ? 1 : 0;
      } else if (Has(h, "DATE")) {
        cell.text = note.noteDate;
      } else if (Has(h, "TOPIC")) {
        cell.text = note.topic;
      } else if (Has(h, "MEMO")) {
        cell.text = note.memo;
      } else if (Has(h, "QUERY")) {
        cell.text = std::string("Query on ") + note.topic;
      } else if (Has(h, "FIELD")) {
        cell.text = "1: Topic";
      } else if (Has(h, "OPERATOR")) {
        cell.text = "Contains";
      } else {
        cell.text = note.topic;
      }
      row.cells.push_back(cell);
    }
    rows.push_back(row);
  }
  return rows;
}

void FillSample(Window& window) {
  for (int number : window.ControlNumbers()) {
    const ControlView* c = window.Control(number);
    switch (c->kind) {
      case ControlKind::Entry: case ControlKind::Text: case ControlKind::Combo: case ControlKind::DropCombo:
        if (c->text.empty()) window.SetText(number, SampleText(*c));  // plain ASCII
        break;
      case ControlKind::List:
        window.SetRows(number, SampleRows(*c), 2, 20);
        break;
      case ControlKind::Progress:
        window.SetValue(number, 40);
        break;
      case ControlKind::String: case ControlKind::VariableString:
        if (c->text.empty() && Has(c->label, "PCTTEXT")) window.SetText(number, "40% Completed");
        if (c->text.empty() && Has(c->label, "USERSTRING")) window.SetText(number, "Printing notes");
        if (c->text.empty() && Has(c->label, "MONTHYEAR")) window.SetText(number, "March 2026");
        break;
      default:
        break;
    }
  }
}

class QtWindowGalleryTest : public QtDisplayTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(QtWindowGalleryTest, BuildsAndShowsEveryControlInsideTheWindow) {
  const std::string name = GetParam();
  std::atomic<int> id{0};
  std::atomic<bool> failed{false};
  std::string fault;
  Start([&] {
    Result<std::unique_ptr<Window>> built = BuildWindow(name);
    if (!built.ok()) {
      fault = built.status().text();
      failed = true;
      return;
    }
    Window& window = *built.value();
    FillSample(window);
    window.Open();
    id = window.Id();
    for (Event e = window.NextEvent(); e.code != EventCode::CloseWindow; e = window.NextEvent()) {
    }
    window.Close();
  });
  ASSERT_TRUE(PumpUntil([&] { return id.load() != 0 || failed.load(); }));
  ASSERT_FALSE(failed.load()) << fault;
  QtWindow* window = WaitForWindow(id);
  ASSERT_NE(window, nullptr);
  PumpUntil([] { return true; });
  SaveScreenshot(*window, "qt_" + name);

  // Every control shown lies inside the window's client area.
  QWidget* canvas = window->centralWidget();
  for (const ControlView& c : window->View().controls) {
    QWidget* widget = window->ControlWidget(c.number);
    if (!widget || !widget->isVisible() || widget->parentWidget() != canvas) continue;
    QRect inside = canvas->rect();
    EXPECT_TRUE(inside.contains(widget->geometry()))
        << "control " << c.number << " " << c.label << " at " << widget->geometry().x() << ","
        << widget->geometry().y() << " " << widget->width() << "x" << widget->height() << " outside "
        << inside.width() << "x" << inside.height();
    // A one-line text shows whole.
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap() && !label->text().isEmpty()) {
      QString shown = label->text();
      shown.remove('&');
      EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width() + 1)
          << "text of " << c.label << " cut: \"" << shown.toStdString() << "\"";
    }
  }
  // The program ends with the window open (a progress window has no close box).
}

INSTANTIATE_TEST_SUITE_P(Descriptions, QtWindowGalleryTest,
                         ::testing::Values("about", "BrowseARC", "DatePicker", "Main", "PagePreview",
                                           "PreviewAskPages", "PreviewDisplay", "PreviewJump", "qbe",
                                           "ReportProgress", "UpdateSNotes", "UpdateSNotes1"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace quillora::testing
