#pragma once
// The text of one settings (INI) file, parsed into lines, with the lookups and
// edits of the private-profile functions. Pure text work, no file access.
//
// Reading rules (every input reads without a crash):
//  - a line whose first non-blank character is '[' starts a section; its name
//    runs to the first ']' (or the end of the line), without surrounding blanks;
//  - a line whose first non-blank character is ';' or '#' is a comment;
//  - any other line with a '=' is an entry: name before the first '=', value
//    after it, both without surrounding blanks, tabs and carriage returns;
//    a line without '=' (or with an empty name) is kept but never matches;
//  - section and entry names compare without regard to ASCII case;
//  - when a section is named twice, the first one is the one read and written
//    (the later ones are kept untouched); within a section the first entry of a
//    name wins.
// Edits keep every other line byte for byte, including its own line end
// ("\r\n", "\n" or none on the last line); new lines take the file's first line
// end, "\n" for a file that has none.
// Belongs to the thread that made it.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillora {

// One change of a batch: sets the entry to `value`, or removes it when there
// is no value.
struct ProfileChange {
  std::string entry;
  std::optional<std::string> value;
};

class ProfileDocument {
 public:
  explicit ProfileDocument(std::string_view text);

  // The value of `entry` in the first section named `section`, or nothing.
  std::optional<std::string> Find(std::string_view section, std::string_view entry) const;

  // Sets the entry (adding the section and the entry when missing). Returns
  // false when the text stayed as it was.
  // Requires: names non-empty, no line break in names or value, no ']' in the
  // section name, no '=' in the entry name (PrivateProfile checks this).
  bool Set(std::string_view section, std::string_view entry, std::string_view value);

  // Removes every entry of that name from the first section of that name, so
  // that a later Find reads nothing. Returns false when nothing was removed.
  bool RemoveEntry(std::string_view section, std::string_view entry);

  // Removes every section of that name with all its lines. Returns false when
  // there was none.
  bool RemoveSection(std::string_view section);

  // Applies the changes to the first section of that name in one pass over
  // the text, with the result of Set and RemoveEntry called one by one; when
  // one entry is named twice, the later change wins and a set entry keeps its
  // place. Returns false when the text stayed as it was.
  // Requires: as Set, for every change.
  bool Apply(std::string_view section, const std::vector<ProfileChange>& changes);

  // Every value Find would give, read in one pass: keyed by EntryKey.
  std::unordered_map<std::string, std::string> Entries() const;
  // The key of a section's entry in Entries(): both names without surrounding
  // blanks, in upper case, joined by a line break (which no name holds).
  static std::string EntryKey(std::string_view section, std::string_view entry);

  // The whole file text.
  std::string Text() const;

 private:
  struct Line {
    std::string content;  // without its line end
    std::string end;      // "\r\n", "\n" or "" (last line without one)
  };
  struct Range {          // lines [header, end) of one section
    std::size_t header;
    std::size_t end;
  };

  std::optional<Range> FirstSection(std::string_view section) const;
  std::size_t SectionEnd(std::size_t header) const;
  void InsertLine(std::size_t at, std::string content);

  std::vector<Line> lines_;
  std::string newline_ = "\n";
};

}  // namespace quillora
