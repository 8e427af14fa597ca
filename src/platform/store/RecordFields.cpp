#include "platform/store/RecordFields.h"

#include <cstring>

#include "platform/base/Text.h"

namespace quillora {

std::string ReadText(const char* record, const FieldDesc& field) {
  return std::string(TrimRight(std::string_view(record + field.offset, field.size)));
}

void WriteText(char* record, const FieldDesc& field, std::string_view text) {
  const std::size_t n = text.size() < field.size ? text.size() : field.size;
  std::memcpy(record + field.offset, text.data(), n);
  std::memset(record + field.offset + n, ' ', field.size - n);
}

DayNumber ReadDate(const char* record, const FieldDesc& field) {
  const auto* b = reinterpret_cast<const unsigned char*>(record + field.offset);
  const int day = b[0];
  const int month = b[1];
  const int year = b[2] | (b[3] << 8);
  if (day == 0 && month == 0 && year == 0) return kNoDate;
  return DayFromDate(year, month, day);
}

void WriteDate(char* record, const FieldDesc& field, DayNumber day) {
  auto* b = reinterpret_cast<unsigned char*>(record + field.offset);
  const CivilDate d = DateFromDay(day);
  b[0] = static_cast<unsigned char>(d.day);
  b[1] = static_cast<unsigned char>(d.month);
  b[2] = static_cast<unsigned char>(d.year & 0xFF);
  b[3] = static_cast<unsigned char>((d.year >> 8) & 0xFF);
}

void ClearRecord(char* record, const RecordLayout& layout) {
  for (const FieldDesc& f : layout.fields()) {
    std::memset(record + f.offset, f.kind == FieldKind::kDate ? 0 : ' ', f.size);
  }
}

}  // namespace quillora
