#pragma once
// A row's place in a view's order: the values of the order's components as
// the store keeps them, plus the row id, so that the place is found again
// even after the row itself was deleted. Text form for keeping in a text
// field (such as a list row's position column).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/RecordFile.h"

namespace quillora {

struct ViewPosition {
  std::string order;  // the signature of the order the values belong to
  std::vector<std::optional<std::string>> values;  // nullopt = no date
  RowId id = 0;       // 0 = no position

  bool valid() const { return id != 0; }
  bool operator==(const ViewPosition&) const = default;

  // A text that FromText turns back into the same position.
  std::string ToText() const;
  // nullopt when `text` is not a position's text (an empty text included).
  static std::optional<ViewPosition> FromText(std::string_view text);
};

}  // namespace quillora
