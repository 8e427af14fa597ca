#include "platform/help/HelpFile.h"

#include "platform/help/internal/ChmStructure.h"

#include <chm_lib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace quillora {

namespace {

// A page larger than this is not a help page; refusing it keeps a damaged
// length field from asking for gigabytes.
constexpr std::uint64_t kMaxPageSize = 64ull << 20;

constexpr std::uint64_t kMaxFileSize = 256ull << 20;

Status Damaged(const std::string& path) {
  return Status::Error(HelpCode::Damaged, "The help file " + path + " is damaged.");
}

struct ListContext {
  std::vector<std::string>* names;
};

int CollectName(chmFile*, chmUnitInfo* unit, void* context) {
  auto* list = static_cast<ListContext*>(context);
  list->names->emplace_back(unit->path);
  return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

void HelpFile::Closer::operator()(chmFile* file) const {
  if (file) chm_close(file);
}

HelpFile::HelpFile(std::string path, chmFile* handle) : path_(std::move(path)), handle_(handle) {}
HelpFile::HelpFile(HelpFile&&) noexcept = default;
HelpFile& HelpFile::operator=(HelpFile&&) noexcept = default;
HelpFile::~HelpFile() = default;

Result<HelpFile> HelpFile::Open(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    return Status::Error(HelpCode::NotFound, "Cannot find the help file " + path + ".");
  }
  const std::uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) return Status::Error(HelpCode::NotFound, "Cannot read the help file " + path + ".");
  if (size > kMaxFileSize) return Damaged(path);
  std::string bytes(std::size_t(size), '\0');
  std::ifstream in(path, std::ios::binary);
  if (!in.read(bytes.data(), std::streamsize(size))) {
    return Status::Error(HelpCode::NotFound, "Cannot read the help file " + path + ".");
  }
  // The help library trusts the file's tables; a damaged file stops here.
  if (!internal::ChmStructureSound(bytes)) return Damaged(path);
  chmFile* handle = chm_open(path.c_str());
  if (!handle) return Damaged(path);
  HelpFile file(path, handle);
  file.fileSize_ = size;
  file.ReadSystemEntries();
  return file;
}

std::string HelpFile::NormalPath(std::string_view page) {
  std::string out;
  if (page.empty() || (page.front() != '/' && !page.starts_with("::"))) out = "/";
  out += page;
  return out;
}

std::vector<std::string> HelpFile::List() const {
  std::vector<std::string> names;
  ListContext context{&names};
  chm_enumerate(handle_.get(), CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, &CollectName, &context);
  return names;
}

bool HelpFile::Contains(std::string_view page) const {
  chmUnitInfo unit{};
  const std::string path = NormalPath(page);
  return path.size() <= CHM_MAX_PATHLEN && path.back() != '/' &&
         chm_resolve_object(handle_.get(), path.c_str(), &unit) == CHM_RESOLVE_SUCCESS;
}

Result<std::string> HelpFile::Read(std::string_view page) const {
  const std::string path = NormalPath(page);
  chmUnitInfo unit{};
  if (path.size() > CHM_MAX_PATHLEN || path.back() == '/' ||  // a folder is no page
      chm_resolve_object(handle_.get(), path.c_str(), &unit) != CHM_RESOLVE_SUCCESS) {
    return Status::Error(HelpCode::NoSuchPage,
                         "The page " + path.substr(1) + " is not in the help file " + path_ + ".");
  }
  // An uncompressed page lies in the file itself and cannot reach past its end.
  if (unit.length > kMaxPageSize ||
      (unit.space == CHM_UNCOMPRESSED && (unit.start > fileSize_ || unit.length > fileSize_))) {
    return Damaged(path_);
  }
  std::string bytes(std::size_t(unit.length), '\0');
  if (unit.length == 0) return bytes;
  const LONGINT64 got = chm_retrieve_object(
      handle_.get(), &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0, LONGINT64(unit.length));
  if (got != LONGINT64(unit.length)) return Damaged(path_);
  return bytes;
}

void HelpFile::ReadSystemEntries() {
  // "#SYSTEM": a version, then entries of code (16 bits), length (16 bits) and data.
  Result<std::string> system = Read("/#SYSTEM");
  if (!system.ok()) return;
  const std::string& s = system.value();
  auto text = [](const std::string& data) { return std::string(data.c_str()); };
  std::size_t at = 4;
  while (at + 4 <= s.size()) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
    const unsigned code = unsigned(p[0]) | unsigned(p[1]) << 8;
    const std::size_t length = std::size_t(p[2]) | std::size_t(p[3]) << 8;
    at += 4;
    if (length > s.size() - at) break;
    const std::string data = s.substr(at, length);
    at += length;
    if (code == 0) contentsFile_ = text(data);
    if (code == 2) defaultTopic_ = text(data);
    if (code == 3) title_ = text(data);
  }
}

}  // namespace quillora
