#pragma once
// The description of one record layout: its table name, its fixed-length
// fields packed without gaps in a caller-owned record buffer, and its keys.
// Built once (usually at start-up) and then only read; a const RecordLayout
// may be shared by every thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora {

enum class FieldKind {
  kText,  // n single-byte characters, blank-padded, no terminator
  kChar,  // one character (a text of 1)
  kDate,  // DateStorage: day, month, 16-bit little-endian year; all zero = no date
};

struct FieldDesc {
  std::string name;  // without prefix: "TOPIC"
  FieldKind kind = FieldKind::kText;
  std::size_t offset = 0;  // in the record buffer
  std::size_t size = 0;    // bytes in the record buffer (4 for a date)
};

struct KeyOptions {
  bool unique = false;         // refuse a second record with equal key values (StoreCode::CreatesDuplicateKey)
  bool caseSensitive = false;  // text components compared byte for byte
};

struct KeyDesc {
  std::string name;                   // without prefix: "SNOT"
  std::vector<std::size_t> components;  // field indexes, in order; all ascending
  KeyOptions options;
};

class RecordLayout {
 public:
  // `table` is the table the layout's records live in (e.g. "notes").
  explicit RecordLayout(std::string table);

  // Appends a field after the last one and returns its index.
  // Requires: a name not used before; bytes >= 1.
  std::size_t AddText(std::string name, std::size_t bytes);
  std::size_t AddChar(std::string name);
  std::size_t AddDate(std::string name);

  // Appends a key over the given fields and returns its index. Every
  // component is ascending; ties are in the order the records were added.
  // Requires: a name not used before; at least one valid field index.
  std::size_t AddKey(std::string name, std::vector<std::size_t> fields, KeyOptions options = {});

  // Declares the layout's blob (a variable-length column beside the record,
  // kept empty by the store's record operations). Optional.
  void SetBlob(std::string name) { blob_ = std::move(name); }

  const std::string& table() const { return table_; }
  const std::vector<FieldDesc>& fields() const { return fields_; }
  const std::vector<KeyDesc>& keys() const { return keys_; }
  const std::string& blob() const { return blob_; }
  std::size_t recordSize() const { return size_; }

  // The index of the field or key named `name`, case ignored; a prefix such
  // as "sno:" is ignored too. nullopt when there is none.
  std::optional<std::size_t> FindField(std::string_view name) const;
  std::optional<std::size_t> FindKey(std::string_view name) const;

 private:
  std::size_t Append(std::string name, FieldKind kind, std::size_t bytes);

  std::string table_;
  std::vector<FieldDesc> fields_;
  std::vector<KeyDesc> keys_;
  std::string blob_;
  std::size_t size_ = 0;
};

}  // namespace quillora
