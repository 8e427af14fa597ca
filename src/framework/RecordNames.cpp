#include "framework/RecordNames.h"

#include <string>

#include "platform/base/Date.h"

namespace quillora {

ExprValue RecordFieldValue(const RecordLayout& layout, std::size_t field, const char* buffer) {
  const FieldDesc& f = layout.fields()[field];
  const char* at = buffer + f.offset;
  if (f.kind == FieldKind::kDate) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    int year = b[2] | (b[3] << 8);
    if (b[0] == 0 && b[1] == 0 && year == 0) return ExprValue::Number(0);
    return ExprValue::Number(DayFromDate(year, b[1], b[0]));
  }
  return ExprValue::Text(std::string(at, f.size));
}

void AddRecordNames(NameTable& names, const RecordLayout& layout, std::string_view prefix, const char* buffer) {
  const RecordLayout* l = &layout;
  for (std::size_t i = 0; i < layout.fields().size(); ++i) {
    const FieldDesc& f = layout.fields()[i];
    ExprFieldKind kind = f.kind == FieldKind::kDate ? ExprFieldKind::Date : ExprFieldKind::Text;
    names.Add(std::string(prefix) + ":" + f.name, kind, [l, i, buffer] { return RecordFieldValue(*l, i, buffer); });
  }
}

}  // namespace quillora
