#pragma once
// A small note-like layout and helpers shared by the store tests.

#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/store/RecordFields.h"
#include "platform/store/RecordFile.h"
#include "platform/store/RecordLayout.h"
#include "platform/store/RecordView.h"

namespace quillora::testing {

struct NoteLayout {
  RecordLayout layout{"notes"};
  std::size_t topic, reminder, notedate, reminderdate, mainmemo, done, url, email;
  std::size_t snot, mainkey, allnotes, donyet;

  explicit NoteLayout(std::string table = "notes") : layout(std::move(table)) {
    topic = layout.AddText("TOPIC", 60);
    reminder = layout.AddChar("REMINDER");
    notedate = layout.AddDate("NOTEDATE");
    reminderdate = layout.AddDate("REMINDERDATE");
    mainmemo = layout.AddText("MAINMEMO", 5050);
    done = layout.AddChar("DONE");
    url = layout.AddText("URL", 60);
    email = layout.AddText("EMAILADDRESS", 50);
    layout.SetBlob("IMAGE");
    snot = layout.AddKey("SNOT", {reminder, reminderdate, topic});
    mainkey = layout.AddKey("MAINKEY", {topic, notedate});
    allnotes = layout.AddKey("ALLNOTES", {notedate});
    donyet = layout.AddKey("DONYET", {done, reminderdate});
  }
};

// One handle with its own record buffer.
struct NoteFile {
  NoteLayout& notes;
  std::vector<char> buffer;
  RecordFile file;

  NoteFile(NoteLayout& n, const std::string& name)
      : notes(n), buffer(n.layout.recordSize(), ' '), file(n.layout, name, buffer.data()) {
    Clear();
  }
  void Clear() { ClearRecord(buffer.data(), notes.layout); }
  const FieldDesc& F(std::size_t i) const { return notes.layout.fields()[i]; }
  void SetText(std::size_t field, const std::string& text) { WriteText(buffer.data(), F(field), text); }
  std::string Text(std::size_t field) const { return ReadText(buffer.data(), F(field)); }
  void SetDate(std::size_t field, DayNumber day) { WriteDate(buffer.data(), F(field), day); }
  DayNumber Date(std::size_t field) const { return ReadDate(buffer.data(), F(field)); }

  // Adds a note; `day`s are day numbers (0 = no date).
  Status AddNote(const std::string& topic, DayNumber notedate = 0, const std::string& done = "N",
                 DayNumber reminderdate = 0, const std::string& reminder = "N") {
    Clear();
    SetText(notes.topic, topic);
    SetDate(notes.notedate, notedate);
    SetText(notes.done, done);
    SetDate(notes.reminderdate, reminderdate);
    SetText(notes.reminder, reminder);
    return file.Add();
  }
};

// Reads the view forward (or backward) to its end, collecting topics.
inline std::vector<std::string> Topics(RecordView& view, NoteFile& f, bool forward = true, int max = 1000) {
  std::vector<std::string> out;
  while (static_cast<int>(out.size()) < max && (forward ? view.Next() : view.Previous()).ok()) {
    out.push_back(f.Text(f.notes.topic));
  }
  return out;
}

inline DayNumber Day(int y, int m, int d) { return DayFromDate(y, m, d); }

}  // namespace quillora::testing
