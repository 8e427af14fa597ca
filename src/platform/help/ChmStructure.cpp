#include "platform/help/internal/ChmStructure.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace quillora::internal {

namespace {

constexpr std::size_t kMaxName = 512;
constexpr std::uint64_t kBlockSlack = 6144;  // the library's room past a block
constexpr const char* kContent = "::DataSpace/Storage/MSCompressed/Content";
constexpr const char* kControlData = "::DataSpace/Storage/MSCompressed/ControlData";
constexpr const char* kResetTable =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
    "InstanceData/ResetTable";

struct Entry {
  std::uint64_t section = 0;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// Little-endian reads that fail instead of running past the end.
class Reader {
 public:
  Reader(std::string_view bytes, std::uint64_t at, std::uint64_t end)
      : bytes_(bytes), at_(at), end_(end < bytes.size() ? end : bytes.size()) {}
  bool Fixed(std::uint64_t& out, int width) {
    if (at_ > end_ || end_ - at_ < std::uint64_t(width)) return false;
    out = 0;
    for (int i = width - 1; i >= 0; --i) out = out << 8 | std::uint8_t(bytes_[at_ + i]);
    at_ += width;
    return true;
  }
  // The directory's variable-length numbers: 7 bits a byte, high bit = more.
  bool EncInt(std::uint64_t& out) {
    out = 0;
    for (int i = 0; i < 9; ++i) {
      if (at_ >= end_) return false;
      const std::uint8_t b = std::uint8_t(bytes_[at_++]);
      out = out << 7 | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Text(std::string& out, std::uint64_t length) {
    if (at_ > end_ || end_ - at_ < length) return false;
    out.assign(bytes_.substr(at_, length));
    at_ += length;
    return true;
  }
  std::uint64_t at() const { return at_; }
  std::uint64_t end() const { return end_; }

 private:
  std::string_view bytes_;
  std::uint64_t at_;
  std::uint64_t end_;
};

std::int32_t Signed(std::uint64_t v) { return std::int32_t(std::uint32_t(v)); }

struct Directory {
  std::uint64_t offset = 0;  // first chunk
  std::uint64_t chunkLength = 0;
  std::uint64_t chunks = 0;
  std::int32_t root = -1;
  std::int32_t head = 0;
};

std::string_view Chunk(std::string_view bytes, const Directory& d, std::uint64_t n) {
  return bytes.substr(d.offset + n * d.chunkLength, d.chunkLength);
}

// A listing chunk: its entries, and the next chunk in the listing chain.
bool ReadListingChunk(std::string_view chunk, std::map<std::string, Entry>& entries,
                      std::int32_t& next) {
  if (chunk.substr(0, 4) != "PMGL") return false;
  Reader header(chunk, 4, 0x14);
  std::uint64_t freeSpace, unknown, previous, following;
  if (!header.Fixed(freeSpace, 4) || !header.Fixed(unknown, 4) || !header.Fixed(previous, 4) ||
      !header.Fixed(following, 4)) {
    return false;
  }
  if (freeSpace > chunk.size() - 0x14) return false;
  next = Signed(following);
  Reader r(chunk, 0x14, chunk.size() - freeSpace);
  while (r.at() < r.end()) {
    std::uint64_t nameLength;
    std::string name;
    Entry e;
    if (!r.EncInt(nameLength) || nameLength == 0 || nameLength > kMaxName) return false;
    if (!r.Text(name, nameLength) || !r.EncInt(e.section) || !r.EncInt(e.offset) ||
        !r.EncInt(e.length)) {
      return false;
    }
    if (e.section > 1) return false;
    entries[name] = e;
  }
  return true;
}

// An index chunk: the chunk numbers it points to.
bool ReadIndexChunk(std::string_view chunk, std::vector<std::uint64_t>& targets) {
  if (chunk.substr(0, 4) != "PMGI") return false;
  Reader header(chunk, 4, 8);
  std::uint64_t freeSpace;
  if (!header.Fixed(freeSpace, 4) || freeSpace > chunk.size() - 8) return false;
  Reader r(chunk, 8, chunk.size() - freeSpace);
  while (r.at() < r.end()) {
    std::uint64_t nameLength, target;
    std::string name;
    if (!r.EncInt(nameLength) || nameLength == 0 || nameLength > kMaxName) return false;
    if (!r.Text(name, nameLength) || !r.EncInt(target)) return false;
    targets.push_back(target);
  }
  return true;
}

// Every path from the index root must reach listing chunks without a loop.
bool IndexSound(std::string_view bytes, const Directory& d, std::uint64_t chunk,
                std::set<std::uint64_t>& onPath, int depth) {
  if (chunk >= d.chunks || depth > 16 || onPath.count(chunk)) return false;
  const std::string_view c = Chunk(bytes, d, chunk);
  if (c.substr(0, 4) == "PMGL") return true;
  std::vector<std::uint64_t> targets;
  if (!ReadIndexChunk(c, targets)) return false;
  onPath.insert(chunk);
  for (std::uint64_t t : targets) {
    if (!IndexSound(bytes, d, t, onPath, depth + 1)) return false;
  }
  onPath.erase(chunk);
  return true;
}

bool CompressionSound(std::string_view bytes, std::uint64_t dataOffset,
                      const std::map<std::string, Entry>& entries) {
  bool anyCompressed = false;
  for (const auto& [name, e] : entries) anyCompressed |= e.section == 1;
  const auto content = entries.find(kContent);
  const auto control = entries.find(kControlData);
  const auto reset = entries.find(kResetTable);
  if (content == entries.end() || control == entries.end() || reset == entries.end()) {
    return !anyCompressed;
  }
  for (const auto& it : {content, control, reset}) {
    if (it->second.section != 0) return false;
  }
  // Control data: window size and reset interval as the decoder will use them.
  Reader c(bytes, dataOffset + control->second.offset,
           dataOffset + control->second.offset + control->second.length);
  std::uint64_t size, signature, version, resetInterval, windowSize, windowsPerReset;
  if (!c.Fixed(size, 4) || !c.Fixed(signature, 4) || !c.Fixed(version, 4) ||
      !c.Fixed(resetInterval, 4) || !c.Fixed(windowSize, 4) || !c.Fixed(windowsPerReset, 4)) {
    return false;
  }
  if (std::memcmp(bytes.data() + dataOffset + control->second.offset + 4, "LZXC", 4) != 0) return false;
  if (version == 2) {
    resetInterval *= 0x8000;
    windowSize *= 0x8000;
  }
  if (windowSize < (1u << 15) || windowSize > (1u << 21) || (windowSize & (windowSize - 1))) return false;
  if (resetInterval == 0 || resetInterval % (windowSize / 2) != 0 || windowsPerReset == 0) return false;

  // Reset table: block offsets inside the compressed stream, ascending.
  const std::uint64_t tableStart = dataOffset + reset->second.offset;
  const std::uint64_t tableEnd = tableStart + reset->second.length;
  Reader t(bytes, tableStart, tableEnd);
  std::uint64_t tversion, blockCount, unknown, tableOffset, uncompressed, compressed, blockLength;
  if (!t.Fixed(tversion, 4) || !t.Fixed(blockCount, 4) || !t.Fixed(unknown, 4) ||
      !t.Fixed(tableOffset, 4) || !t.Fixed(uncompressed, 8) || !t.Fixed(compressed, 8) ||
      !t.Fixed(blockLength, 8)) {
    return false;
  }
  if (blockLength == 0 || blockLength > (1u << 24) || compressed > content->second.length) return false;
  if (blockCount < (uncompressed + blockLength - 1) / blockLength) return false;
  if (blockCount > reset->second.length / 8) return false;
  Reader offsets(bytes, tableStart + tableOffset, tableEnd);
  std::uint64_t previous = 0;
  for (std::uint64_t i = 0; i < blockCount; ++i) {
    std::uint64_t at;
    if (!offsets.Fixed(at, 8)) return false;
    if (at < previous || at > compressed || (i > 0 && at - previous > blockLength + kBlockSlack)) {
      return false;
    }
    if (i == 0 && at != 0) return false;
    previous = at;
  }
  if (compressed - previous > blockLength + kBlockSlack) return false;
  for (const auto& [name, e] : entries) {
    if (e.section == 1 && (e.offset > uncompressed || e.length > uncompressed - e.offset)) return false;
  }
  return true;
}

}  // namespace

bool ChmStructureSound(std::string_view bytes) {
  Reader h(bytes, 0, bytes.size());
  std::uint64_t signature, version, headerLength, skip, dirOffset, dirLength;
  if (bytes.substr(0, 4) != "ITSF") return false;
  if (!h.Fixed(signature, 4) || !h.Fixed(version, 4) || !h.Fixed(headerLength, 4)) return false;
  if ((version != 2 && version != 3) || headerLength < 0x58 || headerLength > bytes.size()) return false;
  Reader h2(bytes, 0x48, headerLength);
  if (!h2.Fixed(dirOffset, 8) || !h2.Fixed(dirLength, 8)) return false;
  std::uint64_t dataOffset = dirOffset + dirLength;
  if (version == 3 && (headerLength < 0x60 || !h2.Fixed(dataOffset, 8))) return false;
  if (dirOffset > bytes.size() || dirLength > bytes.size() - dirOffset || dataOffset > bytes.size()) {
    return false;
  }

  // Directory header.
  if (bytes.substr(dirOffset, 4) != "ITSP") return false;
  Reader d(bytes, dirOffset + 8, dirOffset + dirLength);
  std::uint64_t dirHeaderLength, chunkLength, density, depth, root, head;
  if (!d.Fixed(dirHeaderLength, 4) || !d.Fixed(skip, 4) || !d.Fixed(chunkLength, 4) ||
      !d.Fixed(density, 4) || !d.Fixed(depth, 4) || !d.Fixed(root, 4) || !d.Fixed(head, 4)) {
    return false;
  }
  Reader d2(bytes, dirOffset + 0x2C, dirOffset + dirLength);
  std::uint64_t chunks;
  if (!d2.Fixed(chunks, 4)) return false;
  if (dirHeaderLength < 0x54 || chunkLength < 0x20 || chunkLength > (1u << 20) || chunks == 0) return false;
  if (dirHeaderLength + chunkLength * chunks > dirLength) return false;
  Directory dir{dirOffset + dirHeaderLength, chunkLength, chunks, Signed(root), Signed(head)};
  if (dir.head < 0 || std::uint64_t(dir.head) >= chunks) return false;
  if (dir.root < -1 || (dir.root >= 0 && std::uint64_t(dir.root) >= chunks)) return false;

  // The listing chain from the head chunk, each chunk once.
  std::map<std::string, Entry> entries;
  std::set<std::int32_t> seen;
  for (std::int32_t n = dir.head; n != -1;) {
    if (n < 0 || std::uint64_t(n) >= chunks || !seen.insert(n).second) return false;
    std::int32_t next = -1;
    if (!ReadListingChunk(Chunk(bytes, dir, std::uint64_t(n)), entries, next)) return false;
    n = next;
  }
  if (dir.root >= 0) {
    std::set<std::uint64_t> onPath;
    if (!IndexSound(bytes, dir, std::uint64_t(dir.root), onPath, 0)) return false;
  }

  // Uncompressed entries lie inside the file.
  const std::uint64_t dataLength = bytes.size() - dataOffset;
  for (const auto& [name, e] : entries) {
    if (e.section == 0 && (e.offset > dataLength || e.length > dataLength - e.offset)) return false;
  }
  return CompressionSound(bytes, dataOffset, entries);
}

}  // namespace quillora::internal
