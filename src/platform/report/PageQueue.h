#pragma once
// The finished pages of one report run, in page order: each page is one page
// file (a QPicture drawn in thousandths of an inch from the paper's top-left
// corner, stored compressed) in a private folder under the temporary folder,
// so a run of any length keeps only file names in memory. The queue owns its files: removing
// a page, clearing the queue or destroying it deletes them. Belongs to one
// thread.

#include <QPicture>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Status.h"

namespace quillora {

class PageQueue {
 public:
  // An empty queue for pages of `paperWidth` x `paperHeight` thousandths of an inch.
  PageQueue(int paperWidth = 8500, int paperHeight = 11000);
  ~PageQueue();  // deletes every page file and the queue's folder
  PageQueue(const PageQueue&) = delete;
  PageQueue& operator=(const PageQueue&) = delete;

  int PaperWidth() const { return paperWidth_; }
  int PaperHeight() const { return paperHeight_; }
  void SetPaperSize(int width, int height);

  // Writes `page` to a new page file at the end of the queue; an error whose
  // text names the folder and the reason (a full disk: ENOSPC) when the file
  // cannot be written whole (the queue and the folder are then unchanged).
  Status Append(const QPicture& page);
  int Count() const { return static_cast<int>(files_.size()); }
  // The file of page `number` (1-based). Requires: 1 <= number <= Count().
  const std::string& PageFile(int number) const { return files_[static_cast<std::size_t>(number - 1)]; }
  // Reads page `number` back; an error when its file is gone, cut short or damaged.
  Result<QPicture> Load(int number) const;
  // Removes page `number` and deletes its file. Requires: 1 <= number <= Count().
  void Remove(int number);
  // Removes every page and deletes their files.
  void Clear();
  // The queue's folder (created on the first Append; empty before).
  const std::string& Folder() const { return folder_; }

 private:
  Status EnsureFolder();

  int paperWidth_;
  int paperHeight_;
  std::string folder_;
  std::vector<std::string> files_;
  int serial_ = 0;
};

// Destroys `queue` (its page files and folder) on a thread of its own and
// returns at once: the files of a run of thousands of pages take seconds to
// delete, which no window should wait for. Any thread.
void DiscardPages(std::unique_ptr<PageQueue> queue);

}  // namespace quillora
