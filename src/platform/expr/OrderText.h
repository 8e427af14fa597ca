#pragma once
// Order texts of views: names separated by commas, each with an optional '+'
// (ascending, the default) or '-' (descending) in front: "-sno:notedate",
// "+SNO:TOPIC, sno:NOTEDATE". Pure; any thread.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"

namespace quillora {

struct OrderItem {
  std::string name;  // upper case, e.g. "SNO:NOTEDATE"
  bool descending = false;
};

// The items of `text` in order; none for a blank text. ExprCode::Syntax (with
// the position) for an empty item, a missing name or anything else that is not
// a name. Whether the names exist is the caller's to check.
Result<std::vector<OrderItem>> ParseOrderText(std::string_view text);

}  // namespace quillora
