#pragma once
// The rows that pass a view's pushed conditions when no index can narrow
// them (a text that occurs in a memo, a test on a field no key leads): found
// in one pass over the table and kept, sorted in the view's order, so that
// filling a list, reading its ends and paging through the rows found cost
// that one pass instead of a walk along the order's index past every row
// the conditions refuse, per read. Also the few rows of one value of the
// order's first field that the conditions hold it to (a query for one
// topic), kept whole: a list filled around them then asks the database once,
// not once per range on each side of its place. Belongs to the view's thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Status.h"
#include "platform/store/PushedCondition.h"
#include "platform/store/RecordView.h"
#include "platform/store/internal/FileState.h"
#include "platform/store/internal/KeyRangeSql.h"

namespace quillora::store_internal {

class MatchSet {
 public:
  // More rows than this pass: they are read along the order as before (a
  // page of them is found after a short walk).
  static constexpr std::size_t kMostRows = 10000;

  // Whether `pushed` holds a condition that no index narrows under the
  // order `parts`: a Contains test, or a test on a field that the conditions
  // do not hold to one value and that no key has next after fields they do.
  static bool Wanted(const FileState& file, const std::vector<OrderPart>& parts,
                     const std::vector<PushedCondition>& pushed);

  // Makes sure the set holds the rows of `where` (the pushed conditions and
  // range, with `binds`) in the order `parts`, as the file is now: kept from
  // the last call when order, conditions and file are the same, else found
  // again in one pass (through the index `hint` names, " INDEXED BY ...",
  // when not empty). True when the set holds them; false when more than
  // `most` (at most kMostRows) pass. A failed or interrupted pass is returned as the SQL
  // failure's status (the caller tells which), the set then empty.
  // With `wholeRows` the rows are first counted (up to most + 1) and read
  // only when they are few enough; through an index named by `hint`, a
  // pass that reaches kCountAfter rows counts them then, and stops when
  // there are more than `most`.
  // With `wholeRows` (for a set of at most kWholeRowsMost rows) the set keeps
  // every column of them: reading them asks nothing more of the database.
  Result<bool> Find(FileState& file, const std::vector<OrderPart>& parts, const Level& where,
                    const std::string& hint, std::size_t most, bool wholeRows = false);
  static constexpr std::size_t kWholeRowsMost = 64;
  // Rows a pass through a named index reads before it counts the rest.
  static constexpr std::size_t kCountAfter = 256;

  // Up to `n` row ids beyond the anchor in the direction read, nearest
  // first, as KeyRangeSql::Levels would read them; with `whole` (and a set
  // that keeps whole rows) the rows themselves too. Requires: Find held.
  void Beyond(bool forward, Anchor anchor, const std::vector<ColumnValue>& anchorValues,
              const std::optional<std::int64_t>& anchorId, Gap gap, std::size_t n,
              std::vector<std::int64_t>& ids, std::vector<const StoredRow*>* whole = nullptr) const;
  // Whether the set holds its rows whole (Find with `wholeRows`, held).
  bool KeepsWholeRows() const { return key_ && key_->held && key_->wholeRows; }

  // Forgets the rows found: the next Find looks again. That too many rows
  // passed is kept (it only sends reads along the order), so that a list
  // whose order is handed to the view again does not count them again.
  void Forget() {
    if (key_ && !key_->held) return;
    key_.reset();
    order_.clear();
    whole_.clear();
  }

 private:
  struct Row {
    std::vector<ColumnValue> values;  // the order's components; NOCASE ones folded
    // The first component's first eight bytes, big-endian, zero-padded: two
    // rows whose leads differ compare as these do, without the texts.
    std::uint64_t lead = 0;
    std::int64_t id = 0;
    std::size_t whole = 0;  // its place in whole_, when the set keeps whole rows
  };
  struct Key {
    std::vector<OrderPart> parts;
    std::string where;
    std::string hint;
    std::size_t most = 0;
    std::vector<ColumnValue> binds;
    FileStamp stamp;
    bool held = false;
    bool wholeRows = false;
  };
  static bool SameParts(const std::vector<OrderPart>& a, const std::vector<OrderPart>& b);
  // <0, 0, >0: `row` before, level with, after the anchor values (the first
  // anchor.size() components, folded as the rows' are, then the id when
  // there is one).
  int CompareToAnchor(const Row& row, const std::vector<ColumnValue>& folded,
                      const std::optional<std::int64_t>& anchorId) const;
  int CompareRows(const Row& a, const Row& b) const;
  static std::uint64_t Lead(const ColumnValue& v);
  ColumnValue Folded(std::size_t part, const ColumnValue& v) const;
  // ASCII capitals to small letters, as NOCASE compares.
  static void FoldInPlace(std::string& text);
  static void ReadFolded(const Statement& stmt, int col, bool fold, ColumnValue& out);

  std::vector<OrderPart> parts_;
  std::vector<char> nocase_;  // per part: folded as NOCASE compares
  // The rows read, in the order read; their storage is kept for the next
  // pass (a pass reuses the texts' buffers instead of allocating them
  // again). Only the first order_.size() are the set's.
  std::vector<Row> rows_;
  std::vector<std::uint32_t> order_;  // the set's rows, as places in rows_, in the view's order
  struct SortKey {
    std::uint64_t lead;
    std::uint32_t place;
  };
  std::vector<SortKey> keys_;  // storage for sorting the places, kept from pass to pass
  std::vector<StoredRow> whole_;  // every column of the rows, in the order read (wholeRows)
  std::optional<Key> key_;
  std::chrono::steady_clock::time_point checked_;  // when the file's data version was last asked for
};

}  // namespace quillora::store_internal
