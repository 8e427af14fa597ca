#pragma once
// The program's settings store: window geometry, saved queries and the list of
// saved-query names, kept in one settings file through the private-profile
// functions (platform/profile). A missing file, section or entry reads as the
// default given, and a write the file system refuses (read-only file or
// folder, full disk) leaves the file as it was and the store carries on; the
// program says once, at its start, when the file cannot be written
// (SettingsFileState).
//
// One store, `AppSettings()`, is shared by every program thread. Every
// operation holds the store's lock from start to end (operations it calls
// itself included), so two threads never interleave within one stored list and
// a window's entries are written as one block.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/WindowPlacement.h"
#include "platform/base/Status.h"
#include "platform/profile/PrivateProfile.h"

namespace quillora {

// Names and limits of the settings file.
inline constexpr std::string_view SettingsQuerySection = "Query";
inline constexpr std::string_view SettingsSectorSection = "__Dont_Touch_Me__";
inline constexpr std::string_view SettingsSectorEntry = "Sectors";
inline constexpr std::string_view SettingsUnknownLine = "---Unknown---";  // a missing line of a stored list
inline constexpr std::size_t SettingsFileNameMax = 259;
inline constexpr std::size_t SettingsValueMax = 1023;  // a value written or fetched
inline constexpr std::size_t SettingsLineMax = 999;    // a line of a stored list, read
inline constexpr std::size_t SettingsJoinedMax = 4999; // a line of a stored list, joined before writing
inline constexpr std::size_t SettingsSectorPartMax = 99;
inline constexpr std::size_t SettingsQueueMax = 10000; // lines read of one stored list at most
inline constexpr std::size_t SettingsQueueFieldsMax = 4;

// One entry of the sector list: a saved query's family, name and kind.
struct SettingsSector {
  std::string family;
  std::string item;  // escaped ("$" tripled) in the store; plain in SettingsListSectors' result
  std::string type;
};

// One record of a stored list: the texts of the 1 to 4 fields it is stored
// with, in field order.
using SettingsRecord = std::vector<std::string>;

class SettingsStore {
 public:
  // Creates the store's lock; the store is unbound until SettingsInit.
  SettingsStore();
  virtual ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Binds the store to `fileName` (cut to 259 characters; a bare name lives in
  // the program's config folder) and reads the sector list from it, leaving
  // out the lines that name no saved query in the file (missing, incomplete,
  // or without entries in section "Query").
  // Requires: nvType == 0 (the profile file, the only kind there is).
  void SettingsInit(std::string_view fileName, std::int32_t nvType, std::int32_t extraData);

  // Writes the sector list back to the file and drops it: the list as the
  // file holds it then, with this store's own saves and deletes since
  // SettingsInit applied (another copy of the program may have changed the
  // file's list meanwhile; its changes are kept), read and written under the
  // file's lock. The store stays bound: window entries written later still
  // reach the file, and the sector operations then change the file's list
  // directly, in the same way.
  void SettingsShutdown();

  // Whether the bound file can be written (ProfileWritable): Ok, or why not
  // (ProfileCode::ReadOnly: a read-only file or a folder that cannot be
  // written; ProfileCode::Unreadable: a path that is no regular file or cannot
  // be read).
  // Writes the file refuses change nothing.
  Status SettingsFileState();

  // The entry's value (at most 1023 characters), or `defaultValue` when absent
  // or the store is unbound. Trailing blanks of all texts are dropped first.
  virtual std::string SettingsFetch(std::string_view section, std::string_view entry,
                                    std::string_view defaultValue);

  // Writes the entry (value without trailing blanks, cut to 1023 characters);
  // an empty value is an empty entry. Does nothing while unbound.
  virtual void SettingsUpdate(std::string_view section, std::string_view entry, std::string_view value);

  // Removes the entry.
  void SettingsDeleteEntry(std::string_view section, std::string_view entry);

  // Writes "Maximize" and "Minimize" ("Yes"/"No"); for a window that is
  // neither, "XPos" and "YPos", and for a resizable one "Width" and "Height";
  // the entries not written are removed.
  void SettingsSaveWindow(std::string_view section, const WindowPlacement& window);

  // Applies the stored entries to `window`: its maximised and minimised state,
  // the stored position and, for a resizable window, the stored size; an
  // entry not stored (or not a number) leaves that value as it is. Returns
  // false, changing nothing, when "Maximize" is neither "Yes" nor "No".
  bool SettingsRestoreWindow(std::string_view section, WindowPlacement& window);

  // Writes `records` as a stored list: `entry` holds the count, entry_1,
  // entry_2, ... the records' fields joined by ",". Lines of an earlier, longer
  // list stay in the file. Requires: every record has 1 to 4 fields.
  void SettingsUpdateQueue(std::string_view section, std::string_view entry,
                           const std::vector<SettingsRecord>& records);

  // Appends the stored list's records to `records`, each with `fieldCount`
  // fields: field k is the k-th comma-separated element of the line (cut to
  // 999 characters first; missing elements empty). A count that is absent or
  // not a number reads as 0; a missing line reads as "---Unknown---" in every
  // field; at most 10000 lines are read. Requires: 1 <= fieldCount <= 4.
  void SettingsFetchQueue(std::string_view section, std::string_view entry, std::size_t fieldCount,
                          std::vector<SettingsRecord>& records);

  // family + "$" + item with every "$" tripled + "$$" + type.
  static std::string SettingsSectorName(std::string_view family, std::string_view item,
                                        std::string_view type);

  // Whether `item` (trailing blanks aside) stays whole in a sector: escaped,
  // it is at most 99 characters. A longer one is cut when the list is read.
  static bool SettingsSectorItemFits(std::string_view item);

  // Enters the sector in the sector list, in order, unless it is there
  // (names compare without regard to case, as the file's entry names do).
  void SettingsAddSector(std::string_view sectorName);

  // Removes the sector from the sector list; its entries stay in the file.
  void SettingsRemoveSector(std::string_view sectorName);

  // The sectors whose family, item and type equal the given ones (a blank
  // argument matches every sector; case ignored), in list order, items plain.
  std::vector<SettingsSector> SettingsListSectors(std::string_view family, std::string_view item,
                                                  std::string_view type);

 private:
  // A save (true) or delete (false) of one sector by this store.
  struct SectorChange {
    SettingsSector sector;
    bool saved;
  };
  // Enters `change` in `changes`, replacing an earlier change of that sector.
  static void NoteOwnChange(std::vector<SectorChange>& changes, const SectorChange& change);

  // The sector list as the file holds it, without the sectors that name no
  // saved query; in order, free of duplicates.
  std::vector<SettingsSector> ReadSectorsLocked();
  static std::vector<SettingsSector> SectorsIn(const ProfileSnapshot& file);
  // Applies `changes` to the file's sector list as it stands, under the file's lock.
  void MergeSectorsLocked(const std::vector<SectorChange>& changes);
  // The entries of a stored list (count and lines) as SettingsUpdateQueue writes them.
  static std::vector<ProfileChange> QueueChanges(std::string_view entry, const std::vector<SettingsRecord>& records);
  // Names without trailing blanks, values also cut to 1023 characters.
  static std::vector<ProfileChange> Normalized(std::vector<ProfileChange> changes);
  // The whole file, read once (nothing while unbound).
  ProfileSnapshot ReadLocked() const;
  // The changes to one section in one write (nothing while unbound); names and
  // values as SettingsUpdate passes them.
  void WriteLocked(std::string_view section, std::vector<ProfileChange> changes);
  // SettingsFetch's result, from a file already read.
  static std::string Fetched(const ProfileSnapshot& file, std::string_view section, std::string_view entry,
                             std::string_view defaultValue);
  // The lines of a stored list (each cut to 999 characters; a missing one
  // "---Unknown---"), from a file already read.
  static std::vector<std::string> FetchLinesLocked(const ProfileSnapshot& file, std::string_view section,
                                                   std::string_view entry);

  // CRITSECT: held by every public operation from start to end; recursive
  // because operations call each other. Guards every member below.
  std::recursive_mutex critSect_;
  std::string fileName_;                                // FILENAME; empty while unbound
  std::optional<std::vector<SettingsSector>> sectors_;  // SECTORS; exists from Init to Shutdown
  std::vector<SectorChange> ownSectorChanges_;          // this store's saves and deletes since Init
  std::int32_t nvType_ = 0;                             // NVTYPE: 0, the profile file
  std::int32_t extraData_ = 0;                          // EXTRADATA
};

// The program's one settings store, shared by every thread; it lives until
// the program ends.
SettingsStore& AppSettings();

}  // namespace quillora
