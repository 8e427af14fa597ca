#pragma once
// The records of the notes file and the archive file: eight fixed-length
// fields packed without gaps into 5230 bytes. Texts are Windows-1252,
// blank-padded; dates are DateStorage.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Date.h"

namespace quillora {

// A date as the record holds it: day, month, 16-bit little-endian year; all
// zero means no date.
struct DateStorage {
  std::uint8_t day;
  std::uint8_t month;
  std::uint8_t yearLow;
  std::uint8_t yearHigh;
};
static_assert(sizeof(DateStorage) == 4);

DayNumber DayFromStorage(const DateStorage& stored);
DateStorage StorageFromDay(DayNumber day);

#pragma pack(push, 1)
struct NoteRecord {
  char TOPIC[60];
  char REMINDER[1];  // "Y" = move this note to the archive
  DateStorage NOTEDATE;
  DateStorage REMINDERDATE;
  char MAINMEMO[5050];
  char DONE[1];  // "Y" done, "N" not done
  char URL[60];
  char EMAILADDRESS[50];
};
#pragma pack(pop)

// The archive's record has the same fields in the same order.
using ArchiveRecord = NoteRecord;

inline constexpr std::size_t kNoteRecordSize = 5230;
static_assert(sizeof(NoteRecord) == kNoteRecordSize);
static_assert(offsetof(NoteRecord, REMINDER) == 60);
static_assert(offsetof(NoteRecord, NOTEDATE) == 61);
static_assert(offsetof(NoteRecord, REMINDERDATE) == 65);
static_assert(offsetof(NoteRecord, MAINMEMO) == 69);
static_assert(offsetof(NoteRecord, DONE) == 5119);
static_assert(offsetof(NoteRecord, URL) == 5120);
static_assert(offsetof(NoteRecord, EMAILADDRESS) == 5180);

// Clears every text field to blanks and every date to no date.
void ClearRecord(NoteRecord& record);

// A fixed-length text field as a string without its trailing blanks.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  std::size_t end = N;
  while (end > 0 && field[end - 1] == ' ') --end;
  return std::string(field, end);
}

// Stores `text` into a fixed-length field: cut to its length, blank-padded.
void SetFieldText(char* field, std::size_t size, std::string_view text);
template <std::size_t N>
void SetFieldText(char (&field)[N], std::string_view text) {
  SetFieldText(field, N, text);
}

}  // namespace quillora
