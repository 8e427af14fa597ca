#include "framework/RelationFormFile.h"

#include "framework/FileManager.h"
#include "framework/RelationManager.h"

namespace quillora {

Severity RelationFormFile::FormReady() { return relation_.Manager()->EnsureOpen(UseRecords); }

std::uint16_t RelationFormFile::FormSaveBuffer() { return relation_.Manager()->FileSaveBuffer(); }

void RelationFormFile::FormRestoreBuffer(std::uint16_t& number, bool restore) {
  relation_.Manager()->FileRestoreBuffer(number, restore);
}

bool RelationFormFile::FormEqualsSaved(std::uint16_t number) { return relation_.Manager()->FileEqualsSaved(number) == 1; }

Severity RelationFormFile::FormInsert() { return relation_.Manager()->FileInsert(); }

Severity RelationFormFile::FormUpdate(bool fromForm) { return relation_.RelationUpdate(fromForm); }

Severity RelationFormFile::FormDelete(bool ask) { return relation_.RelationDelete(ask); }

std::vector<int> RelationFormFile::FormFieldsNotShownInFull() {
  std::vector<int> fields;
  for (std::size_t i : relation_.Manager()->FileFieldsNotShownInFull()) fields.push_back(static_cast<int>(i) + 1);
  return fields;
}

void RelationFormFile::FormKeepStoredField(int field) {
  if (field >= 1) relation_.Manager()->FileKeepStoredField(static_cast<std::size_t>(field) - 1);
}

}  // namespace quillora
