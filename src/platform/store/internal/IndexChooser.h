#pragma once
// Which index a view reads its rows through, and the indexes it makes for
// orders and pushed conditions that no key's index serves.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/PushedCondition.h"
#include "platform/store/RecordView.h"
#include "platform/store/internal/FileState.h"
#include "platform/store/internal/KeyRangeSql.h"

namespace quillora::store_internal {

// Refers to a view's file, order, pushed conditions and range, which must
// outlive it; belongs to the view's thread.
class IndexChooser {
 public:
  using Range = std::vector<std::pair<std::size_t, ColumnValue>>;
  IndexChooser(FileState& file, const std::vector<OrderPart>& parts, const std::vector<PushedCondition>& pushed,
               const Range& range)
      : file_(file), parts_(parts), pushed_(pushed), range_(range) {}

  // After a change of order: the index that serves it, when it exists (a
  // key's, or one MakeIndexes made).
  void ChooseOrderIndex();
  // After a change of order or of pushed conditions: the index over the
  // fields the conditions hold to one value and then the order, when it exists.
  void ChoosePushedIndex();
  // Whether the pushed conditions want an index that does not exist: the
  // rows they hold to their values are then better found without the order.
  bool PushedIndexMissing() const { return pushedMissing_; }
  // Whether an index the order or the pushed conditions want is missing and
  // could be made now (write access, no transaction).
  bool Lacks() const;
  // Makes the indexes that Lacks finds missing (write access needed; nothing
  // otherwise) and chooses them; the SQL failure's status when one cannot
  // be made.
  Status MakeIndexes();
  // " INDEXED BY" the index that serves the order under the pushed
  // conditions (the pushed index, else the order's own), so that the planner
  // does not take a key that serves only the pushed values and sort; nothing
  // without pushed conditions, with a range, or when neither index exists.
  std::string OrderHint() const;
  // " INDEXED BY" a key's index through which few rows may pass the pushed
  // conditions (they fix its leading fields and bound the next one), to be
  // read and sorted instead of walking the order; nothing when no key fits.
  std::string SparseCandidate() const;
  // The most rows worth reading through SparseCandidate's index and sorting:
  // kSparseRows, or more in a big file, where walking the order past the
  // rows the conditions refuse costs more. The file's size is asked for
  // once, and again after this process writes to the file.
  std::size_t SparseRows() const;
  static constexpr std::size_t kSparseRows = 1000;

 private:
  // An index by name and the columns to make it over (none: a key's index).
  struct WantedIndex {
    std::string name;
    std::string columns;
  };
  WantedIndex OrderIndex() const;
  WantedIndex PushedIndex() const;
  bool Exists(const WantedIndex& index) const;

  FileState& file_;
  const std::vector<OrderPart>& parts_;
  const std::vector<PushedCondition>& pushed_;
  const Range& range_;
  // The index that serves the order (with the pushed fixed fields ahead of
  // it when there are some); empty when none is known to exist.
  std::string orderIndex_;
  std::string pushedIndex_;
  bool pushedMissing_ = false;
  // The file's highest row id (about its number of rows) and the write
  // counts it was read at.
  struct RowsSeen {
    std::int64_t rows = 0;
    std::uint64_t own = 0;
    std::uint64_t shared = 0;
  };
  mutable std::optional<RowsSeen> rowsSeen_;
};

}  // namespace quillora::store_internal
