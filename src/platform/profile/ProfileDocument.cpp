#include "platform/profile/ProfileDocument.h"

#include <unordered_set>

#include "platform/base/Text.h"

namespace quillora {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The section name when the line is a section header.
std::optional<std::string_view> HeaderName(std::string_view line) {
  std::string_view body = Trim(line);
  if (body.empty() || body.front() != '[') return std::nullopt;
  body.remove_prefix(1);
  std::size_t close = body.find(']');
  if (close != std::string_view::npos) body = body.substr(0, close);
  return Trim(body);
}

struct Entry {
  std::string_view name;
  std::string_view value;
};

// The entry when the line is one (not a header, not a comment, has a name and '=').
std::optional<Entry> EntryOf(std::string_view line) {
  std::string_view body = Trim(line);
  if (body.empty() || body.front() == '[' || body.front() == ';' || body.front() == '#')
    return std::nullopt;
  std::size_t equals = body.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  Entry entry{Trim(body.substr(0, equals)), Trim(body.substr(equals + 1))};
  if (entry.name.empty()) return std::nullopt;
  return entry;
}

bool SameName(std::string_view stored, std::string_view wanted) {
  return EqualNoCase(stored, Trim(wanted));
}

}  // namespace

ProfileDocument::ProfileDocument(std::string_view text) {
  bool newlineChosen = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      lines_.push_back({std::string(text.substr(start)), ""});
      break;
    }
    bool crlf = lf > start && text[lf - 1] == '\r';
    std::size_t contentEnd = crlf ? lf - 1 : lf;
    lines_.push_back({std::string(text.substr(start, contentEnd - start)), crlf ? "\r\n" : "\n"});
    if (!newlineChosen) {
      newline_ = lines_.back().end;
      newlineChosen = true;
    }
    start = lf + 1;
  }
}

std::size_t ProfileDocument::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && !HeaderName(lines_[i].content)) ++i;
  return i;
}

std::optional<ProfileDocument::Range> ProfileDocument::FirstSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::optional<std::string_view> name = HeaderName(lines_[i].content);
    if (name && SameName(*name, section)) return Range{i, SectionEnd(i)};
  }
  return std::nullopt;
}

std::optional<std::string> ProfileDocument::Find(std::string_view section, std::string_view entry) const {
  std::optional<Range> range = FirstSection(section);
  if (!range) return std::nullopt;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    std::optional<Entry> found = EntryOf(lines_[i].content);
    if (found && SameName(found->name, entry)) return std::string(found->value);
  }
  return std::nullopt;
}

void ProfileDocument::InsertLine(std::size_t at, std::string content) {
  // The line before the new one may be the file's last line without a line end.
  if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = newline_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(content), newline_});
}

bool ProfileDocument::Set(std::string_view section, std::string_view entry, std::string_view value) {
  std::string line = std::string(Trim(entry)) + "=" + std::string(value);
  std::optional<Range> range = FirstSection(section);
  if (!range) {
    InsertLine(lines_.size(), "[" + std::string(Trim(section)) + "]");
    InsertLine(lines_.size(), std::move(line));
    return true;
  }
  std::size_t lastFilled = range->header;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    std::optional<Entry> found = EntryOf(lines_[i].content);
    if (found && SameName(found->name, entry)) {
      if (found->value == Trim(value)) return false;
      lines_[i].content = std::move(line);
      return true;
    }
    if (!Trim(lines_[i].content).empty()) lastFilled = i;
  }
  // A new entry goes after the section's last non-blank line, so blank lines
  // that separate it from the next section stay where they are.
  InsertLine(lastFilled + 1, std::move(line));
  return true;
}

bool ProfileDocument::RemoveEntry(std::string_view section, std::string_view entry) {
  std::optional<Range> range = FirstSection(section);
  if (!range) return false;
  bool removed = false;
  for (std::size_t i = range->end; i-- > range->header + 1;) {
    std::optional<Entry> found = EntryOf(lines_[i].content);
    if (found && SameName(found->name, entry)) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  return removed;
}

bool ProfileDocument::RemoveSection(std::string_view section) {
  bool removed = false;
  while (std::optional<Range> range = FirstSection(section)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    removed = true;
  }
  return removed;
}

bool ProfileDocument::Apply(std::string_view section, const std::vector<ProfileChange>& changes) {
  if (changes.empty()) return false;
  // The last change of each entry, and the order in which entries were first named.
  std::unordered_map<std::string, const ProfileChange*> last;
  std::vector<std::string> order;
  for (const ProfileChange& change : changes) {
    std::string key = UpperAscii(Trim(change.entry));
    auto [at, added] = last.insert_or_assign(key, &change);
    if (added) order.push_back(key);
  }
  auto lineOf = [](const ProfileChange& change) {
    return std::string(Trim(change.entry)) + "=" + *change.value;
  };

  std::optional<Range> range = FirstSection(section);
  bool changed = false;
  if (!range) {
    for (const std::string& key : order) {
      const ProfileChange& change = *last[key];
      if (!change.value) continue;
      if (!changed) InsertLine(lines_.size(), "[" + std::string(Trim(section)) + "]");
      InsertLine(lines_.size(), lineOf(change));
      changed = true;
    }
    return changed;
  }

  std::vector<Line> kept;
  kept.reserve(lines_.size() + changes.size());
  for (std::size_t i = 0; i <= range->header; ++i) kept.push_back(std::move(lines_[i]));
  std::size_t lastFilled = kept.size() - 1;
  std::unordered_set<std::string> done;  // entries whose first line was set
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    Line& line = lines_[i];
    if (std::optional<Entry> found = EntryOf(line.content)) {
      std::string key = UpperAscii(found->name);
      if (auto wanted = last.find(key); wanted != last.end()) {
        const ProfileChange& change = *wanted->second;
        if (!change.value) {
          changed = true;
          continue;
        }
        if (done.insert(key).second && found->value != Trim(*change.value)) {
          line.content = lineOf(change);
          changed = true;
        }
      }
    }
    if (!Trim(line.content).empty()) lastFilled = kept.size();
    kept.push_back(std::move(line));
  }
  // New entries go after the section's last non-blank line, as Set puts them.
  std::vector<Line> added;
  for (const std::string& key : order) {
    const ProfileChange& change = *last[key];
    if (change.value && !done.count(key)) added.push_back(Line{lineOf(change), newline_});
  }
  if (!added.empty()) {
    if (kept[lastFilled].end.empty()) kept[lastFilled].end = newline_;
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(lastFilled + 1), std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
    changed = true;
  }
  for (std::size_t i = range->end; i < lines_.size(); ++i) kept.push_back(std::move(lines_[i]));
  lines_ = std::move(kept);
  return changed;
}

std::string ProfileDocument::EntryKey(std::string_view section, std::string_view entry) {
  return UpperAscii(Trim(section)) + "\n" + UpperAscii(Trim(entry));
}

std::unordered_map<std::string, std::string> ProfileDocument::Entries() const {
  std::unordered_map<std::string, std::string> entries;
  std::unordered_set<std::string> sectionsSeen;
  bool reading = false;  // inside the first section of its name
  std::string section;
  for (const Line& line : lines_) {
    if (std::optional<std::string_view> name = HeaderName(line.content)) {
      section = UpperAscii(*name);
      reading = sectionsSeen.insert(section).second;
      continue;
    }
    if (!reading) continue;
    if (std::optional<Entry> found = EntryOf(line.content))
      entries.try_emplace(section + "\n" + UpperAscii(found->name), std::string(found->value));
  }
  return entries;
}

std::string ProfileDocument::Text() const {
  std::string text;
  for (const Line& line : lines_) {
    text += line.content;
    text += line.end;
  }
  return text;
}

}  // namespace quillora
