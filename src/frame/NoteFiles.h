#pragma once
// The two note files: the notes file `Snotes` and the archive file
// `Archive`, with one record layout (NoteRecord) and their keys. The layouts
// are built once and shared read-only by every thread.

#include <cstddef>

#include "platform/store/RecordLayout.h"

namespace quillora {

// Names given to the store: the table "notes" in the record file "QVX", and
// the file "arcnotes.tps"; both in the current directory.
inline constexpr const char* kSnotesStoreName = "QVX\\!notes";
inline constexpr const char* kArchiveStoreName = "arcnotes.tps";

// Field indexes, the same in both layouts.
namespace note_field {
inline constexpr std::size_t kTopic = 0;
inline constexpr std::size_t kReminder = 1;
inline constexpr std::size_t kNoteDate = 2;
inline constexpr std::size_t kReminderDate = 3;
inline constexpr std::size_t kMainMemo = 4;
inline constexpr std::size_t kDone = 5;
inline constexpr std::size_t kUrl = 6;
inline constexpr std::size_t kEmailAddress = 7;
}  // namespace note_field

// Key indexes, in the order the keys are added.
namespace snotes_key {
inline constexpr std::size_t kSnot = 0;      // SNO:SNOT (REMINDER, REMINDERDATE, TOPIC)
inline constexpr std::size_t kMainKey = 1;   // SNO:MAINKEY (TOPIC, NOTEDATE)
inline constexpr std::size_t kAllNotes = 2;  // SNO:ALLNOTES (NOTEDATE)
inline constexpr std::size_t kDonYet = 3;    // SNO:DONYET (DONE, REMINDERDATE)
}  // namespace snotes_key
namespace archive_key {
inline constexpr std::size_t kSnot = 0;      // ARC:SNOT (REMINDER, REMINDERDATE, TOPIC)
inline constexpr std::size_t kAllNotes = 1;  // ARC:ALLNOTES (NOTEDATE)
}  // namespace archive_key

// The layouts of NoteRecord in the notes file (table "notes") and the
// archive file (table "archive"); every key allows duplicates and ignores
// case; each declares the blob IMAGE. Any thread.
const RecordLayout& SnotesLayout();
const RecordLayout& ArchiveLayout();

}  // namespace quillora
