#pragma once
// Reading and writing one field of a record buffer laid out by a
// RecordLayout. The buffer is the caller's; these touch only the field's bytes.

#include <string>
#include <string_view>

#include "platform/base/Date.h"
#include "platform/store/RecordLayout.h"

namespace quillora {

// The text of a text or char field without its trailing blanks.
std::string ReadText(const char* record, const FieldDesc& field);

// Writes `text` cut to the field's size and blank-padded.
void WriteText(char* record, const FieldDesc& field, std::string_view text);

// The day number of a date field (kNoDate for all-zero bytes or a date
// outside the day-number range).
DayNumber ReadDate(const char* record, const FieldDesc& field);

// Writes day number `day` as DateStorage (all zero for kNoDate).
void WriteDate(char* record, const FieldDesc& field, DayNumber day);

// Clears the whole record: texts blank, dates no date.
void ClearRecord(char* record, const RecordLayout& layout);

}  // namespace quillora
