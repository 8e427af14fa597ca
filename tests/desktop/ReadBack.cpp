#include "desktop/ReadBack.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace quillora::desktop {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::vector<std::string>> QueryRows(const std::filesystem::path& file, const std::string& query) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::string error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + file.string() + ": " + error);
  }
  sqlite3_busy_timeout(db, 10000);
  sqlite3_stmt* statement = nullptr;
  std::vector<std::vector<std::string>> rows;
  int rc = sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const unsigned char* text = sqlite3_column_text(statement, i);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
    rc = SQLITE_OK;
  }
  std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  if (!error.empty()) throw std::runtime_error("query failed on " + file.string() + ": " + error);
  return rows;
}

std::optional<std::string> IniValue(const std::filesystem::path& file, const std::string& section,
                                    const std::string& entry) {
  bool inSection = false;
  for (const std::string& raw : Lines(file)) {
    std::string line = Trimmed(raw);
    if (!line.empty() && line.front() == '[') {
      inSection = Lower(line) == "[" + Lower(section) + "]";
      continue;
    }
    std::size_t eq = line.find('=');
    if (inSection && eq != std::string::npos && Lower(Trimmed(line.substr(0, eq))) == Lower(entry))
      return Trimmed(line.substr(eq + 1));
  }
  return std::nullopt;
}

std::optional<int> IniNumber(const std::filesystem::path& file, const std::string& section, const std::string& entry) {
  std::optional<std::string> value = IniValue(file, section, entry);
  if (!value) return std::nullopt;
  try {
    return std::stoi(*value);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void WriteIniSection(const std::filesystem::path& file, const std::string& section,
                     const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<std::string> kept;
  bool inSection = false;
  for (const std::string& raw : Lines(file)) {
    std::string line = Trimmed(raw);
    if (!line.empty() && line.front() == '[') inSection = Lower(line) == "[" + Lower(section) + "]";
    if (!inSection) kept.push_back(raw);
  }
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::trunc);
  for (const std::string& line : kept) out << line << "\n";
  out << "[" << section << "]\n";
  for (const auto& [name, value] : entries) out << name << "=" << value << "\n";
}

}  // namespace quillora::desktop
