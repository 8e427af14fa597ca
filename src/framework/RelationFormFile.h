#pragma once
// A record form's primary file as its thread's managers serve it: the record
// buffer, saved copies and insert through the file manager, update and delete
// through the relation manager (in a transaction). Belongs to the form's thread.

#include "framework/FormController.h"

namespace quillora {

class RelationManager;

class RelationFormFile : public FormRecordFile {
 public:
  // Requires: `relation` (not owned) is initialised, has its file manager
  // (its Manager()) and outlives this object.
  explicit RelationFormFile(RelationManager& relation) : relation_(relation) {}

  Severity FormReady() override;
  std::uint16_t FormSaveBuffer() override;
  void FormRestoreBuffer(std::uint16_t& number, bool restore) override;
  bool FormEqualsSaved(std::uint16_t number) override;
  Severity FormInsert() override;
  Severity FormUpdate(bool fromForm) override;
  Severity FormDelete(bool ask) override;
  std::vector<int> FormFieldsNotShownInFull() override;
  void FormKeepStoredField(int field) override;

 private:
  RelationManager& relation_;
};

}  // namespace quillora
