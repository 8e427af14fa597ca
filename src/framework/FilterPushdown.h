#pragma once
// Picks out of a parsed filter the conditions that a record view can test in
// the database (RecordView::SetPushedConditions): the conditions joined by
// AND at the top of the filter that have one of these forms, in either order
// of their sides:
//   field op 'text'           field op number        field op TODAY() + n
//   UPPER(field) = 'TEXT'     UPPER(field) <> 'TEXT' (also with UPPER('text'))
//   INSTRING('X', field or UPPER(field), 1, 1) <> 0  (or > 0)
//   SUB(field or UPPER(field), start, length) = 'X'  (as: X occurs in it)
//   UPPER(SUB(field, start, length)) = 'X'           (as: X occurs in UPPER(field))
// where field is a field of the view's own file. Every condition returned is
// implied by the filter, so the view's result is the same with or without
// them; anything else (OR, NOT, sums of fields, FORMAT, ...) is left to the
// filter alone. Runs on the thread that owns the file's record buffer.

#include <vector>

#include "platform/expr/Expression.h"
#include "platform/store/PushedCondition.h"

namespace quillora {

class RecordFile;

// The pushable conditions of `filter` over `file`'s fields. A name counts as
// a field of `file` only when it reads that field of `file`'s record buffer
// (checked by writing two probe values into the field and restoring it).
std::vector<PushedCondition> PushableConditions(const Expression& filter, RecordFile& file);

}  // namespace quillora
