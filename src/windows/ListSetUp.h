#pragma once
// Set-up the main list and the archive list share: the names their filters
// and queries read fields by, and their "Find By..." query. Belongs to the
// list's thread.

#include <string_view>

#include "framework/QueryByExample.h"
#include "framework/QueryDialog.h"
#include "platform/expr/NameTable.h"
#include "platform/store/RecordLayout.h"

namespace quillora {

class Window;

// Adds "<prefix>:<field>" for every field of `layout`, read from `buffer` at
// each evaluation: texts without their trailing blanks, dates as day numbers
// (0 = none). Requires: `layout` and `buffer` outlive `names`.
void AddListNames(NameTable& names, const RecordLayout& layout, std::string_view prefix, const char* buffer);

// The list's query: saved queries of the "Main" family in the program's
// settings with errors to the program's reporter, run in `dialog`, with the
// quick-query popup and its icons.
// Requires: `dialog` outlives `query`.
void InitListQuery(QueryByExample& query, QueryDialog& dialog);

}  // namespace quillora
