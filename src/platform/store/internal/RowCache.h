#pragma once
// The rows a view fetched ahead in one batch, read one at a time, and what
// sizes the next batch.

#include <chrono>
#include <cstddef>
#include <vector>

#include "platform/store/RecordView.h"
#include "platform/store/internal/FileState.h"

namespace quillora::store_internal {

struct RowCache {
  // The rows fetched ahead: rows[head, count). The rows' storage is kept
  // from batch to batch, so that reading a page allocates nothing once the
  // first pages are read.
  std::vector<StoredRow> rows;
  std::size_t head = 0;
  std::size_t count = 0;
  // The batch ended the order in its direction: past its rows there are
  // none, while the file stays as it was.
  bool exhausted = false;
  bool forward = true;
  // The batch began at the order's end in its direction: no row lies
  // before its first one (a row the database tested, filter aside).
  bool fromEnd = false;
  // The batch last fetched since the view was placed (0: none yet) and how
  // many of its rows the filter passed and refused. While the filter refuses
  // rows, the next batch is sized to hold a read-ahead's worth of rows that
  // pass at the rate seen (twice the last when none passed), up to
  // kMostBatchRows: a filter that passes few rows is then read in a few
  // large queries, not in one query per read-ahead of rows.
  std::size_t batchRows = 0;
  std::size_t batchPassed = 0;
  std::size_t batchRefused = 0;
  static constexpr std::size_t kMostBatchRows = 1024;
  // The file's mark the batch was read at: the writes counted before it, the
  // data version its reads saw.
  FileStamp stamp;
  std::chrono::steady_clock::time_point lastRead;
  // The rows the last batch fetched, rows[0, lastBatch): their storage
  // holds them, read at `stamp`, until the next batch, whatever was taken
  // or cleared since.
  std::size_t lastBatch = 0;
  // Rows the batch read besides its own, kept in storage after them,
  // rows[count, count + spare): counted into lastBatch with the batch's.
  std::size_t spare = 0;

  bool Empty() const { return head >= count; }
  // Storage for the next row fetched into the batch.
  StoredRow& Add() {
    if (count == rows.size()) rows.emplace_back();
    return rows[count++];
  }
  // The next row of the batch. Requires: !Empty().
  const StoredRow& Take() { return rows[head++]; }

  // Drops the rows fetched, keeping their storage.
  void Clear() {
    head = count = 0;
    exhausted = false;
    fromEnd = false;
  }
  // A new place, filter or order: batches start again from the read-ahead.
  void RestartBatches() {
    Clear();
    batchRows = batchPassed = batchRefused = 0;
  }

  // The rows to fetch next, `base` being the read-ahead's: more when the
  // filter refused rows of the last batch read in this direction.
  std::size_t NextBatchRows(std::size_t base, bool towards) const;

  // Whether the file may have changed since the batch was read. Changes
  // through this process's handles are seen at once; another process's cost
  // a read transaction, so they are asked about only after a pause.
  bool Stale(FileState& file);
};

}  // namespace quillora::store_internal
