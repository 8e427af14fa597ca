#pragma once
// An ordered reading of one table through a RecordFile handle: an order (a
// key's components plus appended components), a range (fields that must
// equal given values), a filter (a predicate on the record buffer) and a
// read-ahead count. Rows are read into the file's record buffer and become
// the file's current record, so Put and Delete act on the row read last.
//
// Reading is keyset paging on the order's index: a page costs O(log n +
// rows read) whatever the file's size, and memory holds at most the
// read-ahead rows. Changes made through any handle are seen by the next read.
// A view belongs to the thread of its file handle.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"
#include "platform/store/PushedCondition.h"
#include "platform/store/RecordFile.h"
#include "platform/store/ViewPosition.h"

namespace quillora {

namespace store_internal {
struct ViewState;
}

// A mark of what a file holds: two marks differ when a change was committed
// between them, through any handle of any process.
struct FileStamp {
  std::uint64_t own = 0;     // this handle's writes
  std::uint64_t shared = 0;  // this process's writes to the table
  std::int64_t version = -1; // the file's data version
  bool operator==(const FileStamp&) const = default;
};

class RecordView {
 public:
  // Requires: `file` outlives the view. The view starts in record order
  // (row id), before the first row.
  explicit RecordView(RecordFile& file);
  ~RecordView();
  RecordView(const RecordView&) = delete;
  RecordView& operator=(const RecordView&) = delete;

  // Sets the order: the key's components (none: record order), then the
  // components of `appended`, a list separated by commas of field names
  // ("sno:notedate", prefix optional), each optionally preceded by '-'
  // (descending) or '+' and optionally wrapped in "UPPER(...)" (case
  // ignored; a bare appended text field compares case and all). A field
  // already in the order is skipped. Ties are in row-id order. 77 when a name
  // is no field. Positions the view before the first row.
  // An order that no key's index serves is read through an index of its
  // own once MakeIndexes has made it; until then the database sorts.
  Status SetOrder(std::optional<std::size_t> key, std::string_view appended = {});

  // Rows for which `filter` returns false are skipped; it is called with
  // the row already in the record buffer. An empty function: no filter.
  void SetFilter(std::function<bool()> filter);

  // Conditions the database tests before a row reaches the filter, so that
  // rows the filter would refuse are skipped without being read; they never
  // make the view show a row the filter refuses, nor hide one it passes,
  // provided each is implied by the filter (PushedCondition.h). Indexes: an
  // order whose rows must also equal pushed values is read through an index
  // over those fields and the order once MakeIndexes has made it. A date
  // column is taken to hold no date or a
  // valid date, as every record this store writes does. Rows read ahead
  // are dropped; the place stays. An empty list: no pushed conditions.
  void SetPushedConditions(std::vector<PushedCondition> conditions);

  // Whether an index that the order and pushed conditions set now want is
  // missing from the file and MakeIndexes could make it now.
  bool LacksIndexes() const;
  // Makes the indexes LacksIndexes finds missing, with write access (none
  // without it, nor inside a transaction); a store error when one cannot be
  // made. Takes as long as reading the whole file: for when a file is
  // opened, not while the user waits for a page.
  Status MakeIndexes();
  // Whether the file holds more than `rows` rows (whatever the filter and
  // the range); counts no further than one past them. False when the file
  // cannot be read.
  bool HoldsMoreRowsThan(std::int64_t rows) const;

  // Limits the view to rows whose `fields` equal the values they hold in the
  // record buffer now (text without regard to case and trailing blanks).
  // An empty list removes the range. Positions the view before the first row.
  Status SetRange(const std::vector<std::size_t>& fields);

  // A check the view makes while it looks for a row: before each batch of
  // rows it fetches and, during a long scan of the database, every few
  // thousand of its steps. When it returns true, the read stops at once with
  // 91 (kReadInterrupted): the buffer and current record as they were, the
  // view placed after the rows it looked at. An empty function: no check.
  void SetInterruptCheck(std::function<bool()> stop);

  // Rows fetched per query when reading (at least 1; more while the file's
  // quick scan is on).
  void SetReadAhead(int rows);
  int ReadAhead() const;

  // Positioning: Next then reads the first row at or after the place,
  // Previous the last row before it (SetToLast: the last row).
  void SetToFirst();
  void SetToLast();
  // At the first `components` order components' values in the record
  // buffer: Next reads the first row not less than them in view order.
  Status SetToKeyValues(std::size_t components);
  // At a stored position: Next reads that row (or, when it is gone, the row
  // that followed it) and Previous the row before it. With `after`, Next
  // reads the row after it and Previous the row itself. A position of
  // another order is placed by its row's values in this order; 33 when that
  // row no longer exists (the view is then before the first row).
  Status SetToPosition(const ViewPosition& position, bool after = false);

  // Reads the next/previous row of the view into the record buffer. 33 at
  // the end (the buffer and current record as they were; the view is then
  // past the end and the opposite call reads the last row read).
  Status Next();
  Status Previous();

  // Reads the row at `position` into the buffer, filter and range not
  // applied, and places the view on it. When it no longer exists: 33, and
  // the view stands at that position (Next reads the row that followed it).
  Status Fetch(const ViewPosition& position);

  // The position of the row read last; nullopt before any row was read.
  const std::optional<ViewPosition>& Position() const;

  // Drops the rows read ahead (they are dropped anyway when any handle
  // changes the file).
  void Flush();

  // The signature of the current order (ViewPosition::order).
  const std::string& OrderSignature() const;

  // The file's mark as this view's last read saw it (others' changes since
  // are seen by the next read that asks the database).
  FileStamp Stamp() const;

 private:
  std::unique_ptr<store_internal::ViewState> state_;
};

}  // namespace quillora
