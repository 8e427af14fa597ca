#pragma once
// What a person can read after a session without the program: the notes
// file through SQLite and the settings file as text.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillora::desktop {

// The rows of `query` run read-only on the SQLite file `file`, each row its
// columns as text (NULL as ""). Throws when the file or query fails.
std::vector<std::vector<std::string>> QueryRows(const std::filesystem::path& file, const std::string& query);

// The value of `entry` in `[section]` of an INI file, names compared without
// regard to case; nothing when the file, section or entry is absent.
std::optional<std::string> IniValue(const std::filesystem::path& file, const std::string& section,
                                    const std::string& entry);
std::optional<int> IniNumber(const std::filesystem::path& file, const std::string& section, const std::string& entry);

// Writes `entries` into `[section]` of the INI file, replacing the section.
void WriteIniSection(const std::filesystem::path& file, const std::string& section,
                     const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace quillora::desktop
