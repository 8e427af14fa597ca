#pragma once
// The names that filter expressions use for a record's fields: each field of
// a layout as "<prefix>:<field>" (SNO:TOPIC), read from a record buffer at
// every evaluation. Texts are read blank-padded as stored, dates as day
// numbers. Belongs to the thread that owns the buffer.

#include <string_view>

#include "platform/expr/NameTable.h"
#include "platform/store/RecordLayout.h"

namespace quillora {

// Adds every field of `layout` to `names` under `prefix`, read from `buffer`.
// Requires: `layout` and `buffer` outlive `names`.
void AddRecordNames(NameTable& names, const RecordLayout& layout, std::string_view prefix, const char* buffer);

// The value of field `field` of `layout` in `buffer`: a text field's bytes
// with their trailing blanks, or a date's day number (0 for no date).
ExprValue RecordFieldValue(const RecordLayout& layout, std::size_t field, const char* buffer);

}  // namespace quillora
