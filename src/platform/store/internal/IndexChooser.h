#pragma once
// Which index a view reads its rows through, and the indexes it makes for
// orders and pushed conditions that no key's index serves.

#include <cstddef>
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

  // After a change of order: finds the key's index that serves it, or makes
  // one, when the file may be written.
  void ChooseOrderIndex();
  // After a change of order or of pushed conditions: makes an index over the
  // fields the conditions hold to one value and then the order, when the
  // file may be written.
  void ChoosePushedIndex();
  // After a change of order, range or pushed conditions: the sparse-index
  // choice is made again at the next read.
  void ForgetSparseChoice() { sparseChoice_ = {}; }

  // " INDEXED BY ..." for the read with `pushedLevel` (the range and pushed
  // conditions' WHERE part), or nothing to leave the choice to SQLite.
  // `sorted`: the rows are read through a sparse index and sorted.
  std::string ReadingIndex(const Level& pushedLevel, bool& sorted);

 private:
  bool MakeIndex(const std::string& name, const std::string& columns);
  std::string SparseIndex(const Level& pushedLevel);
  std::string TakeSparseIndex(const Level& pushedLevel);

  // The choice SparseIndex last made and what it was made for.
  struct SparseChoice {
    bool taken = false;
    std::string where;
    std::vector<ColumnValue> binds;
    FileStamp stamp;
    std::string hint;
  };
  static constexpr int kSparseRows = 1000;

  FileState& file_;
  const std::vector<OrderPart>& parts_;
  const std::vector<PushedCondition>& pushed_;
  const Range& range_;
  // The index that serves the order (with the pushed fixed fields ahead of
  // it when there are some); empty when none is known to exist.
  std::string orderIndex_;
  std::string pushedIndex_;
  SparseChoice sparseChoice_;
};

}  // namespace quillora::store_internal
