#include "framework/SettingsStore.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "platform/base/Text.h"
#include "platform/profile/PrivateProfile.h"

namespace quillora {

namespace {

constexpr const char* kMaximize = "Maximize";
constexpr const char* kMinimize = "Minimize";
constexpr const char* kXPos = "XPos";
constexpr const char* kYPos = "YPos";
constexpr const char* kWidth = "Width";
constexpr const char* kHeight = "Height";
constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No";
constexpr int kUnset = INT_MIN;  // a window record value that was not stored

// A whole decimal number with an optional sign, or nothing.
std::optional<long long> ParseNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int ParseCoordinate(std::string_view text) {
  std::optional<long long> value = ParseNumber(text);
  if (!value || *value < INT_MIN || *value > INT_MAX) return kUnset;
  return static_cast<int>(*value);
}

std::string Escape(std::string_view item) {
  std::string escaped;
  for (char c : item) {
    escaped += c;
    if (c == '$') escaped += "$$";
  }
  return escaped;
}

std::string Unescape(std::string_view item) {
  std::string plain;
  for (std::size_t i = 0; i < item.size(); ++i) {
    plain += item[i];
    if (item.compare(i, 3, "$$$") == 0) i += 2;
  }
  return plain;
}

// Splits "family$item$$type" with the item still escaped. The separator is the
// first "$$" not followed by a further "$"; a rejected find resumes three
// characters on, which steps over each tripled "$" of the item.
SettingsSector SplitSectorName(std::string_view name) {
  SettingsSector parts;
  std::size_t dollar = name.find('$');
  parts.family = Cut(name.substr(0, dollar), SettingsSectorPartMax);
  if (dollar == std::string_view::npos) return parts;
  std::size_t itemStart = dollar + 1;
  std::size_t separator = name.find("$$", itemStart);
  while (separator != std::string_view::npos && separator + 2 < name.size() && name[separator + 2] == '$')
    separator = name.find("$$", separator + 3);
  if (separator == std::string_view::npos) {
    parts.item = Cut(name.substr(itemStart), SettingsSectorPartMax);
    return parts;
  }
  parts.item = Cut(name.substr(itemStart, separator - itemStart), SettingsSectorPartMax);
  parts.type = Cut(name.substr(separator + 2), SettingsSectorPartMax);
  return parts;
}

int CompareSectors(const SettingsSector& a, const SettingsSector& b) {
  if (int c = CompareNoCase(a.family, b.family)) return c;
  if (int c = CompareNoCase(a.item, b.item)) return c;
  return CompareNoCase(a.type, b.type);
}

// Inserts in order unless present; true when the list changed.
bool AddSector(std::vector<SettingsSector>& list, const SettingsSector& sector) {
  auto place = list.begin();
  for (; place != list.end(); ++place) {
    int c = CompareSectors(*place, sector);
    if (c == 0) return false;
    if (c > 0) break;
  }
  list.insert(place, sector);
  return true;
}

bool RemoveSector(std::vector<SettingsSector>& list, const SettingsSector& sector) {
  auto found = std::find_if(list.begin(), list.end(),
                            [&](const SettingsSector& s) { return CompareSectors(s, sector) == 0; });
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

}  // namespace

// Keeps the latest of this store's changes to each sector, in the order first made.
void SettingsStore::NoteOwnChange(std::vector<SectorChange>& changes, const SectorChange& change) {
  auto same = std::find_if(changes.begin(), changes.end(),
                           [&](const SectorChange& c) { return CompareSectors(c.sector, change.sector) == 0; });
  if (same != changes.end()) same->saved = change.saved;  // the list keeps a name's first spelling
  else changes.push_back(change);
}

namespace {

bool Matches(std::string_view wanted, std::string_view stored) {
  wanted = TrimRight(wanted);
  return wanted.empty() || EqualNoCase(wanted, stored);
}

// Element `index` (from 0) of a comma-separated line; empty past the last one.
std::string Element(std::string_view line, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t k = 0; k < index; ++k) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return std::string();
    start = comma + 1;
  }
  std::size_t comma = line.find(',', start);
  return std::string(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
}

}  // namespace

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

void SettingsStore::SettingsInit(std::string_view fileName, std::int32_t nvType, std::int32_t extraData) {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  fileName_ = Cut(fileName, SettingsFileNameMax);
  nvType_ = nvType;
  extraData_ = extraData;
  sectors_.reset();
  sectors_ = ReadSectorsLocked();
  ownSectorChanges_.clear();
}

void SettingsStore::SettingsShutdown() {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  if (!sectors_) return;
  MergeSectorsLocked(ownSectorChanges_);
  ownSectorChanges_.clear();
  sectors_.reset();
}

Status SettingsStore::SettingsFileState() {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  if (fileName_.empty()) return Status::Ok();
  return ProfileWritable(TrimRight(fileName_));
}

std::string SettingsStore::SettingsFetch(std::string_view section, std::string_view entry,
                                         std::string_view defaultValue) {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  defaultValue = TrimRight(defaultValue);
  if (fileName_.empty()) return Cut(defaultValue, SettingsValueMax);
  return ProfileRead(TrimRight(fileName_), TrimRight(section), TrimRight(entry), defaultValue,
                     SettingsValueMax);
}

void SettingsStore::SettingsUpdate(std::string_view section, std::string_view entry, std::string_view value) {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  if (fileName_.empty()) return;
  // A refused write leaves the file as it was; by design nobody is told.
  (void)ProfileWrite(TrimRight(fileName_), TrimRight(section), TrimRight(entry),
                     Cut(TrimRight(value), SettingsValueMax));
}

void SettingsStore::SettingsDeleteEntry(std::string_view section, std::string_view entry) {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  if (fileName_.empty()) return;
  (void)ProfileDeleteEntry(TrimRight(fileName_), TrimRight(section), TrimRight(entry));
}

void SettingsStore::SettingsSaveWindow(std::string_view section, const WindowPlacement& window) {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  bool maximized = window.maximized;
  bool minimized = window.minimized;
  int x = kUnset, y = kUnset, w = kUnset, h = kUnset;
  if (!maximized && !minimized) {
    x = window.x;
    y = window.y;
    if (window.resizable) {
      w = window.width;
      h = window.height;
    }
  }
  std::vector<ProfileChange> changes{{kMaximize, maximized ? kYes : kNo}, {kMinimize, minimized ? kYes : kNo}};
  for (auto [entry, value] : {std::pair{kXPos, x}, {kYPos, y}, {kWidth, w}, {kHeight, h}}) {
    if (value != kUnset) changes.push_back({entry, std::to_string(value)});
    else changes.push_back({entry, std::nullopt});
  }
  WriteLocked(section, std::move(changes));
}

bool SettingsStore::SettingsRestoreWindow(std::string_view section, WindowPlacement& window) {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  ProfileSnapshot file = ReadLocked();
  auto fetch = [&](const char* entry) { return Fetched(file, section, entry, ""); };
  std::string maximize = fetch(kMaximize);
  bool maximized;
  if (maximize == kNo) maximized = false;
  else if (maximize == kYes) maximized = true;
  else return false;
  bool minimized = fetch(kMinimize) == kYes;
  int x = ParseCoordinate(fetch(kXPos));
  int y = ParseCoordinate(fetch(kYPos));
  int w = ParseCoordinate(fetch(kWidth));
  int h = ParseCoordinate(fetch(kHeight));

  bool wasMaximized = window.maximized;
  if (!maximized && wasMaximized) window.maximized = false;
  if (x != kUnset) window.x = x;
  if (y != kUnset) window.y = y;
  if (window.resizable) {
    if (w != kUnset) window.width = w;
    if (h != kUnset) window.height = h;
  }
  if (maximized && !wasMaximized) window.maximized = true;
  window.minimized = minimized;
  return true;
}

void SettingsStore::SettingsUpdateQueue(std::string_view section, std::string_view entry,
                                        const std::vector<SettingsRecord>& records) {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  WriteLocked(section, QueueChanges(entry, records));
}

std::vector<ProfileChange> SettingsStore::QueueChanges(std::string_view entry,
                                                       const std::vector<SettingsRecord>& records) {
  std::string name(TrimRight(entry));
  std::vector<ProfileChange> changes;
  changes.reserve(records.size() + 1);
  changes.push_back({name, std::to_string(records.size())});
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string line;
    for (std::size_t k = 0; k < records[i].size() && k < SettingsQueueFieldsMax; ++k) {
      if (k > 0) line += ',';
      line += records[i][k];
    }
    changes.push_back({name + "_" + std::to_string(i + 1), Cut(line, SettingsJoinedMax)});
  }
  return changes;
}

void SettingsStore::SettingsFetchQueue(std::string_view section, std::string_view entry, std::size_t fieldCount,
                                       std::vector<SettingsRecord>& records) {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  fieldCount = std::clamp<std::size_t>(fieldCount, 1, SettingsQueueFieldsMax);
  for (const std::string& line : FetchLinesLocked(ReadLocked(), section, entry)) {
    SettingsRecord record;
    for (std::size_t k = 0; k < fieldCount; ++k)
      record.push_back(line == SettingsUnknownLine ? std::string(SettingsUnknownLine) : Element(line, k));
    records.push_back(std::move(record));
  }
}

std::vector<std::string> SettingsStore::FetchLinesLocked(const ProfileSnapshot& file, std::string_view section,
                                                         std::string_view entry) {
  std::string name(TrimRight(entry));
  std::optional<long long> count = ParseNumber(TrimRight(Fetched(file, section, name, "")));
  // A count edited by hand into the millions would otherwise fill memory with
  // "---Unknown---" lines.
  long long size = std::clamp<long long>(count.value_or(0), 0, static_cast<long long>(SettingsQueueMax));
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(size));
  for (long long i = 1; i <= size; ++i)
    lines.push_back(Cut(Fetched(file, section, name + "_" + std::to_string(i), SettingsUnknownLine), SettingsLineMax));
  return lines;
}

std::string SettingsStore::SettingsSectorName(std::string_view family, std::string_view item,
                                              std::string_view type) {
  return std::string(family) + "$" + Escape(item) + "$$" + std::string(type);
}

bool SettingsStore::SettingsSectorItemFits(std::string_view item) {
  return Escape(TrimRight(item)).size() <= SettingsSectorPartMax;
}

void SettingsStore::SettingsAddSector(std::string_view sectorName) {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  SettingsSector sector = SplitSectorName(sectorName);
  if (sectors_) {
    AddSector(*sectors_, sector);
    NoteOwnChange(ownSectorChanges_, {sector, true});
  } else {
    // Past SettingsShutdown (a window that outlived the main list): the change
    // goes straight to the file's list.
    MergeSectorsLocked({{sector, true}});
  }
}

void SettingsStore::SettingsRemoveSector(std::string_view sectorName) {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  SettingsSector sector = SplitSectorName(sectorName);
  if (sectors_) {
    RemoveSector(*sectors_, sector);
    NoteOwnChange(ownSectorChanges_, {sector, false});
  } else {
    MergeSectorsLocked({{sector, false}});
  }
}

std::vector<SettingsSector> SettingsStore::SettingsListSectors(std::string_view family, std::string_view item,
                                                               std::string_view type) {
  std::lock_guard<std::recursive_mutex> lock(critSect_);
  std::vector<SettingsSector> all;
  if (sectors_) all = *sectors_;
  else if (!fileName_.empty()) all = ReadSectorsLocked();
  std::string escapedItem = Escape(TrimRight(item));
  std::vector<SettingsSector> taken;
  for (const SettingsSector& s : all) {
    if (Matches(family, s.family) && Matches(escapedItem, s.item) && Matches(type, s.type))
      taken.push_back({s.family, Unescape(s.item), s.type});
  }
  return taken;
}

std::vector<SettingsSector> SettingsStore::ReadSectorsLocked() { return SectorsIn(ReadLocked()); }

std::vector<SettingsSector> SettingsStore::SectorsIn(const ProfileSnapshot& file) {
  std::vector<SettingsSector> sectors;
  for (const std::string& line : FetchLinesLocked(file, SettingsSectorSection, SettingsSectorEntry)) {
    // The family runs to the first comma and the type from the last: a query
    // name that holds commas (saved before such names were refused) is read
    // whole rather than split.
    // Only a sector whose saved query is in the file is kept: a line that is
    // missing ("---Unknown---", no commas), or one a hand edit (or a name
    // split at a comma) left naming nothing, would otherwise be written back
    // at every shutdown.
    std::size_t first = line.find(',');
    std::size_t last = line.rfind(',');
    if (first == std::string::npos || first == last) continue;
    SettingsSector s{Cut(line.substr(0, first), SettingsSectorPartMax),
                     Cut(line.substr(first + 1, last - first - 1), SettingsSectorPartMax),
                     Cut(line.substr(last + 1), SettingsSectorPartMax)};
    if (s.family.empty() || s.type.empty()) continue;
    if (!file.Find(SettingsQuerySection, s.family + "$" + s.item + "$$" + s.type)) continue;
    sectors.push_back(std::move(s));
  }
  auto before = [](const SettingsSector& a, const SettingsSector& b) { return CompareSectors(a, b) < 0; };
  auto same = [](const SettingsSector& a, const SettingsSector& b) { return CompareSectors(a, b) == 0; };
  std::stable_sort(sectors.begin(), sectors.end(), before);
  sectors.erase(std::unique(sectors.begin(), sectors.end(), same), sectors.end());
  return sectors;
}

void SettingsStore::MergeSectorsLocked(const std::vector<SectorChange>& changes) {
  if (fileName_.empty()) return;
  // Another copy of the program, on these settings, may have saved or deleted
  // queries since this one read the list: the list is taken as the file holds
  // it now, under the file's lock, and only this copy's own changes are
  // applied to it.
  (void)ProfileEdit(TrimRight(fileName_), [&](ProfileDocument& document) {
    std::vector<SettingsSector> list = SectorsIn(ProfileSnapshot(document));
    for (const SectorChange& change : changes) {
      if (change.saved) AddSector(list, change.sector);
      else RemoveSector(list, change.sector);
    }
    std::vector<SettingsRecord> records;
    for (const SettingsSector& s : list) records.push_back({s.family, s.item, s.type});
    return document.Apply(SettingsSectorSection, Normalized(QueueChanges(SettingsSectorEntry, records)));
  });
}

ProfileSnapshot SettingsStore::ReadLocked() const {
  if (fileName_.empty()) return ProfileSnapshot();
  return ProfileReadAll(TrimRight(fileName_));
}

void SettingsStore::WriteLocked(std::string_view section, std::vector<ProfileChange> changes) {
  if (fileName_.empty()) return;
  // A refused write leaves the file as it was; SettingsFileState says why.
  (void)ProfileWriteSection(TrimRight(fileName_), TrimRight(section), Normalized(std::move(changes)));
}

std::vector<ProfileChange> SettingsStore::Normalized(std::vector<ProfileChange> changes) {
  for (ProfileChange& change : changes) {
    change.entry = std::string(TrimRight(change.entry));
    if (change.value) *change.value = Cut(TrimRight(*change.value), SettingsValueMax);
  }
  return changes;
}

std::string SettingsStore::Fetched(const ProfileSnapshot& file, std::string_view section, std::string_view entry,
                                   std::string_view defaultValue) {
  std::optional<std::string> value = file.Find(TrimRight(section), TrimRight(entry));
  return Cut(value ? std::string_view(*value) : TrimRight(defaultValue), SettingsValueMax);
}

SettingsStore& AppSettings() {
  static SettingsStore store;
  return store;
}

}  // namespace quillora
