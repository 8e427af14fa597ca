#include "windows/NoteQuery.h"

namespace quillora {

namespace {
struct NoteQueryItem {
  const char* picture;
  const char* title;
  const char* expression;
};
constexpr NoteQueryItem kItems[] = {
    {"@D1B", "4: Reminder Date", "UPPER(sno:REMINDERDATE)"},
    {"@s60", "3: Memo Body", "UPPER(sno:MAINMEMO)"},
    {"@D1B", "2: Note Date", "UPPER(sno:NOTEDATE)"},
    {"@s60", "1: Topic", "UPPER(sno:TOPIC)"},
    {"@s60", "5: Email Address", "UPPER(sno:EmailAddress)"},
    {"@s60", "6: Web Address", "UPPER(sno:URL)"},
};
}  // namespace

void NoteQuery::DefineNoteItems() {
  for (const NoteQueryItem& item : kItems) QueryDefineField(item.expression, item.title, item.picture, true);
}

int NoteQuery::QueryRunDialog(bool useLast) {
  if (ChosenQuery().find_first_not_of(' ') == std::string::npos) QueryClearLimits({}, true);
  return QueryByExample::QueryRunDialog(useLast);
}

}  // namespace quillora
