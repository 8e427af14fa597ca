#include "platform/store/internal/RowCache.h"

#include "platform/store/internal/FileMark.h"

namespace quillora::store_internal {

std::size_t RowCache::NextBatchRows(std::size_t base, bool towards) const {
  if (batchRows == 0 || batchRefused == 0 || forward != towards) return base;
  std::size_t next = batchPassed == 0 ? 2 * batchRows : (base * (batchPassed + batchRefused) + batchPassed - 1) / batchPassed;
  if (next > kMostBatchRows) next = kMostBatchRows;
  return next < base ? base : next;
}

// Rows read in one burst (as when filling a page) are taken as one snapshot,
// like the rows of one query: the data version is checked again only when
// the view has been idle for a moment.
bool RowCache::Stale(FileState& file) {
  if (stamp.own != file.changeCount || stamp.shared != SharedCount(file)) return true;
  const auto now = std::chrono::steady_clock::now();
  const bool idle = now - lastRead > std::chrono::milliseconds(2);
  lastRead = now;
  return idle && stamp.version != DataVersion(file);
}

}  // namespace quillora::store_internal
