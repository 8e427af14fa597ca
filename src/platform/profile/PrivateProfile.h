#pragma once
// The private-profile functions: read, write and delete entries and sections
// of a settings (INI) file. ProfileDocument.h tells how a file is read and
// edited; everything a call does not change stays in the file as it was.
//
// File names: a bare name (no '/') lives in $XDG_CONFIG_HOME/quillora/, or
// ~/.config/quillora/ when that is unset or not absolute; the folder is made by
// the first write. A name with a folder is used as given.
//
// A path that is not a regular file (a FIFO, a device, a folder) is never
// opened in a way that could wait: reads give the default, writes fail with
// ProfileCode::Unreadable and leave it alone. A read-only file is never
// replaced: writes fail with ProfileCode::ReadOnly.
//
// Writes are all-or-nothing: the new text goes to a temporary file in the same
// folder, is flushed to disk and renamed over the old file, so a crash, a full
// disk or a read-only folder never leaves a truncated or half-written file; a
// failed write leaves the old file as it was and returns the failure. Writes
// to one file from several threads are serialised (a lock per file path, held
// for the whole read-modify-write), and so are writes from several processes
// (an exclusive lock on the file's folder for the same span), so none loses
// another's entries. Readers take no lock: they see the file before or after
// a write, never in between.
// Every function may be called from any thread.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Status.h"
#include "platform/profile/ProfileDocument.h"

namespace quillora {

// Status codes of the write functions (the Profile family).
enum class ProfileCode : int {
  BadText = 1,      // empty name, line break, ']' in a section or '=' in an entry name
  Unreadable = 2,   // the existing file cannot be read, so it is left alone
  WriteFailed = 3,  // folder, temporary file, write, flush or rename failed
  ReadOnly = 4      // the file is read-only (no write permission bit, or none for this user)
};
constexpr StatusFamily FamilyOf(ProfileCode) { return StatusFamily::Profile; }

// Where the file of that name is kept (see above). Makes no folder.
std::filesystem::path ProfilePath(std::string_view fileName);

// The value of the entry, or `defaultValue` when the file, the section or the
// entry is missing or the file cannot be read; cut to at most `maxChars`
// characters either way.
std::string ProfileRead(std::string_view fileName, std::string_view section, std::string_view entry,
                        std::string_view defaultValue, std::size_t maxChars);

// The entries of a file as one read found them: many lookups for the cost of
// one pass over the file. A file that is missing or cannot be read has none.
class ProfileSnapshot {
 public:
  ProfileSnapshot() = default;
  explicit ProfileSnapshot(const ProfileDocument& document) : entries_(document.Entries()) {}
  // The value ProfileRead would give (uncut), or nothing.
  std::optional<std::string> Find(std::string_view section, std::string_view entry) const;

 private:
  std::unordered_map<std::string, std::string> entries_;
};

// Reads the whole file once.
ProfileSnapshot ProfileReadAll(std::string_view fileName);

// Sets the entry, adding the section and the entry when missing; an empty value
// is an empty entry. Ok also when the file already held that value (then the
// file is not rewritten).
Status ProfileWrite(std::string_view fileName, std::string_view section, std::string_view entry,
                    std::string_view value);

// Applies the changes (sets and removals, ProfileDocument::Apply) to one
// section with one read and at most one write of the file. Refused as a whole,
// changing nothing, when any name or value is one ProfileWrite refuses.
Status ProfileWriteSection(std::string_view fileName, std::string_view section,
                           const std::vector<ProfileChange>& changes);

// Runs `edit` on the file as it stands, under the file's lock against other
// threads and processes, and writes the result (as ProfileWriteSection does)
// when `edit` returns true. For a change that depends on what the file holds
// at that moment, such as merging a list with another process's.
Status ProfileEdit(std::string_view fileName, const std::function<bool(ProfileDocument&)>& edit);

// Whether a write to the file could succeed, asked without writing: Ok for a
// missing file or a writable one; ProfileCode::Unreadable for a path that is no
// regular file or cannot be read; ProfileCode::ReadOnly for a read-only file or
// one whose folder cannot be written (a write then fails with
// ProfileCode::WriteFailed). The text says why, without the path ("not a
// regular file", "the file is read-only", ...).
Status ProfileWritable(std::string_view fileName);

// Removes the entry (every line of that name in the section that reads see).
// Ok when there was nothing to remove.
Status ProfileDeleteEntry(std::string_view fileName, std::string_view section, std::string_view entry);

// Removes the section (every section of that name) with all its lines.
// Ok when there was nothing to remove.
Status ProfileDeleteSection(std::string_view fileName, std::string_view section);

}  // namespace quillora
