#pragma once
// A compiled help file (.chm) opened for reading: its list of pages, a page's
// bytes by path, and the names its header gives (default page, contents file,
// title). A missing or damaged file, or a page it does not hold, is an error
// value. One object is used by one thread at a time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"

struct chmFile;

namespace quillora {

enum class HelpCode : int {
  NotFound = 2,    // the file does not exist or cannot be read
  Damaged = 3,     // not a compiled help file, or cut short
  NoSuchPage = 4,  // the file holds no page of that path
};
constexpr StatusFamily FamilyOf(HelpCode) { return StatusFamily::Help; }

class HelpFile {
 public:
  // Opens the file at `path`; error NotFound or Damaged (with a text naming the
  // file) when it cannot be used.
  static Result<HelpFile> Open(const std::string& path);

  HelpFile(HelpFile&&) noexcept;
  HelpFile& operator=(HelpFile&&) noexcept;
  ~HelpFile();

  const std::string& path() const { return path_; }

  // Every page and other file inside, as "/Main.htm" (internal "#" and "$"
  // entries left out), in the file's own order.
  std::vector<std::string> List() const;

  // The bytes of the page `page` ("Main.htm" or "/Main.htm"). NoSuchPage when it is not there, Damaged when it cannot be read.
  Result<std::string> Read(std::string_view page) const;
  bool Contains(std::string_view page) const;

  // From the file's header; empty when it names none.
  const std::string& DefaultTopic() const { return defaultTopic_; }
  const std::string& ContentsFile() const { return contentsFile_; }
  const std::string& Title() const { return title_; }

  // "/Main.htm" for "Main.htm" or "/Main.htm".
  static std::string NormalPath(std::string_view page);

 private:
  struct Closer {
    void operator()(chmFile* file) const;
  };
  HelpFile(std::string path, chmFile* handle);
  void ReadSystemEntries();

  std::string path_;
  std::unique_ptr<chmFile, Closer> handle_;
  std::uint64_t fileSize_ = 0;
  std::string defaultTopic_;
  std::string contentsFile_;
  std::string title_;
};

}  // namespace quillora
