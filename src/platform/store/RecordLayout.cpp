#include "platform/store/RecordLayout.h"

#include "platform/base/Text.h"

namespace quillora {

namespace {
std::string_view WithoutPrefix(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
}  // namespace

RecordLayout::RecordLayout(std::string table) : table_(std::move(table)) {}

std::size_t RecordLayout::Append(std::string name, FieldKind kind, std::size_t bytes) {
  FieldDesc field;
  field.name = std::move(name);
  field.kind = kind;
  field.offset = size_;
  field.size = bytes;
  size_ += bytes;
  fields_.push_back(std::move(field));
  return fields_.size() - 1;
}

std::size_t RecordLayout::AddText(std::string name, std::size_t bytes) {
  return Append(std::move(name), FieldKind::kText, bytes);
}

std::size_t RecordLayout::AddChar(std::string name) { return Append(std::move(name), FieldKind::kChar, 1); }

std::size_t RecordLayout::AddDate(std::string name) { return Append(std::move(name), FieldKind::kDate, 4); }

std::size_t RecordLayout::AddKey(std::string name, std::vector<std::size_t> fields, KeyOptions options) {
  keys_.push_back(KeyDesc{std::move(name), std::move(fields), options});
  return keys_.size() - 1;
}

std::optional<std::size_t> RecordLayout::FindField(std::string_view name) const {
  const std::string_view bare = TrimRight(WithoutPrefix(name));
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (EqualNoCase(fields_[i].name, bare)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> RecordLayout::FindKey(std::string_view name) const {
  const std::string_view bare = TrimRight(WithoutPrefix(name));
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (EqualNoCase(keys_[i].name, bare)) return i;
  }
  return std::nullopt;
}

}  // namespace quillora
