#include "framework/MessagePlaceholders.h"

#include "platform/base/Text.h"

namespace quillora {

namespace {

// Runtime codes for which the record store's own error says more than the
// runtime's: "File System Error" and its sibling.
constexpr std::int32_t kStoreOwnError = 90;
constexpr std::int32_t kStoreOwnErrorAlso = 100;

// Replaces every occurrence of `placeholder`, scanning on after each inserted
// value, and keeps the text within the working limit after every step.
void ReplaceAll(std::string& work, std::string_view placeholder, std::string_view value) {
  std::size_t from = 0;
  for (;;) {
    std::size_t at = work.find(placeholder, from);
    if (at == std::string::npos) return;
    work.replace(at, placeholder.size(), value);
    from = at + value.size();
    if (work.size() > kFilledTextLimit) work.resize(kFilledTextLimit);
  }
}

std::string ErrorText(const ErrorStatus& s) {
  if (s.savedErrorCode == kStoreOwnError || s.savedErrorCode == kStoreOwnErrorAlso)
    return s.savedFileError + " (" + s.savedFileErrorCode + ")";
  return s.savedError + " (" + std::to_string(s.savedErrorCode) + ")";
}

}  // namespace

std::string FillPlaceholders(std::string_view message, const ErrorStatus& status,
                             std::string_view procedure, std::string_view previousText) {
  std::string work = Cut(message, kFilledTextLimit);
  // Longer placeholders before their prefixes.
  ReplaceAll(work, "%FileErrorCode", status.savedFileErrorCode);
  ReplaceAll(work, "%FileError", status.savedFileError);
  ReplaceAll(work, "%File", status.fileName);
  ReplaceAll(work, "%Key", status.keyName);
  ReplaceAll(work, "%ErrorCode", std::to_string(status.savedErrorCode));
  ReplaceAll(work, "%ErrorText", ErrorText(status));
  ReplaceAll(work, "%Error", status.savedError);
  ReplaceAll(work, "%Message", status.messageText);
  ReplaceAll(work, "%Field", status.fieldName);
  ReplaceAll(work, "%Procedure", procedure);
  ReplaceAll(work, "%Category", status.selected.category);
  // Last, so the previous message's own placeholders stay as they are.
  ReplaceAll(work, "%Previous", previousText);
  return work;
}

}  // namespace quillora
