#include "frame/NoteRecord.h"

#include <algorithm>
#include <cstring>

namespace quillora {

DayNumber DayFromStorage(const DateStorage& stored) {
  int year = stored.yearLow | (stored.yearHigh << 8);
  if (stored.day == 0 && stored.month == 0 && year == 0) return kNoDate;
  return DayFromDate(year, stored.month, stored.day);
}

DateStorage StorageFromDay(DayNumber day) {
  CivilDate d = DateFromDay(day);
  if (d.year == 0) return DateStorage{0, 0, 0, 0};
  return DateStorage{static_cast<std::uint8_t>(d.day), static_cast<std::uint8_t>(d.month),
                     static_cast<std::uint8_t>(d.year & 0xFF), static_cast<std::uint8_t>(d.year >> 8)};
}

void ClearRecord(NoteRecord& record) {
  std::memset(&record, ' ', sizeof(record));
  record.NOTEDATE = DateStorage{0, 0, 0, 0};
  record.REMINDERDATE = DateStorage{0, 0, 0, 0};
}

void SetFieldText(char* field, std::size_t size, std::string_view text) {
  std::size_t n = std::min(size, text.size());
  std::memcpy(field, text.data(), n);
  std::memset(field + n, ' ', size - n);
}

}  // namespace quillora
