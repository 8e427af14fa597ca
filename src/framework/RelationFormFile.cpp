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

}  // namespace quillora
