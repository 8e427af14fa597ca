#include "frame/NoteFiles.h"

#include "frame/NoteRecord.h"

namespace quillora {

namespace {

RecordLayout NoteLayout(const char* table) {
  RecordLayout layout(table);
  const std::size_t topic = layout.AddText("TOPIC", sizeof NoteRecord{}.TOPIC);
  const std::size_t reminder = layout.AddChar("REMINDER");
  const std::size_t noteDate = layout.AddDate("NOTEDATE");
  const std::size_t reminderDate = layout.AddDate("REMINDERDATE");
  layout.AddText("MAINMEMO", sizeof NoteRecord{}.MAINMEMO);
  const std::size_t done = layout.AddChar("DONE");
  layout.AddText("URL", sizeof NoteRecord{}.URL);
  layout.AddText("EMAILADDRESS", sizeof NoteRecord{}.EMAILADDRESS);
  layout.AddKey("SNOT", {reminder, reminderDate, topic});
  if (std::string_view(table) == "notes") {
    layout.AddKey("MAINKEY", {topic, noteDate});
    layout.AddKey("ALLNOTES", {noteDate});
    layout.AddKey("DONYET", {done, reminderDate});
  } else {
    layout.AddKey("ALLNOTES", {noteDate});
  }
  layout.SetBlob("IMAGE");
  return layout;
}

}  // namespace

const RecordLayout& SnotesLayout() {
  static const RecordLayout layout = NoteLayout("notes");
  return layout;
}

const RecordLayout& ArchiveLayout() {
  static const RecordLayout layout = NoteLayout("archive");
  return layout;
}

}  // namespace quillora
