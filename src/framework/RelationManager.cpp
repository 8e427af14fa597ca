#include "framework/RelationManager.h"

#include "framework/FileManager.h"
#include "framework/ManagerRegistry.h"
#include "framework/Severity.h"
#include "framework/WaitCursor.h"

namespace quillora {

namespace err = store_error;

RelationManager::~RelationManager() { RelationShutdown(); }

void RelationManager::RelationInit(FileManager& me, bool useLogout) {
  ME = &me;
  useTransactions_ = useLogout;
  transactionTimeout_ = 2;
  ThreadManagerRegistry().Enter(ME->File(), this);
  registered_ = true;
}

void RelationManager::RelationShutdown() {
  if (registered_) {
    ThreadManagerRegistry().Leave(ME->File(), this);
    registered_ = false;
  }
}

Severity RelationManager::RelationOpen(bool cascade) {
  Severity result = ME->FileOpen(forcingOpen_);
  if (result != Severity::None) return result;
  if (!cascade) result = ME->EnsureOpen(UseRecords);
  return result;
}

Severity RelationManager::RelationClose(bool /*cascade*/) { return ME->FileClose(); }

Severity RelationManager::ForcedOpen() {
  forcingOpen_ = true;
  const Severity result = RelationOpen(false);
  forcingOpen_ = false;
  return result;
}

bool RelationManager::BeginLogout(bool& begun) {
  begun = false;
  if (!useTransactions_) return true;
  // Every handle of this store can take part in a transaction, so marking the
  // file is part of beginning one.
  if (ME->EnsureOpen(UseRecords) != Severity::None) return false;
  RecordFile& file = *ME->File();
  const Status st = ME->Noted(file.Begin(transactionTimeout_));
  if (st.ok()) {
    begun = true;
    return true;
  }
  if (st.code() == err::kUnsupportedFunction) {
    useTransactions_ = false;  // this store cannot frame: unframed from now on
    return true;
  }
  ME->FileRaise(file_message::kTransactionCancelled);
  return false;
}

// Undoes the transaction of a write that failed. That failure is the one
// reported: a rollback the store refuses (it has already undone the
// transaction itself, as after a full disk) leaves nothing more to tell, and
// the file is out of the transaction either way.
void RelationManager::DropTransaction() { (void)ME->File()->Rollback(); }

Severity RelationManager::RelationUpdate(bool fromForm) {
  if (Severity opened = ForcedOpen(); opened != Severity::None) {
    RelationClose();
    return opened;
  }
  bool begun = false;
  if (!BeginLogout(begun)) {
    RelationClose();
    return Severity::Notify;
  }
  Severity result = ME->FileTryUpdate();
  if (result == Severity::None && begun) {
    if (!ME->Noted(ME->File()->Commit()).ok()) {
      // A commit the store refused wrote nothing: report it as a refused rewrite.
      ME->SetLastMessage(file_message::kNotUpdated);
      result = Severity::Notify;
    }
  }
  if (result != Severity::None) {
    if (ME->File()->InTransaction()) DropTransaction();
    if (fromForm && ME->LastMessage() == file_message::kChangedByAnother) {
      ME->SetLastMessage(file_message::kChangedByAnotherRecall);
    }
    if (result == Severity::Notify) ME->FileRaise(ME->LastMessage());
    const bool changed = ME->LastMessage() == file_message::kChangedByAnother ||
                         ME->LastMessage() == file_message::kChangedByAnotherRecall;
    result = changed ? Severity::Notify : Severity::User;
  }
  RelationClose();
  return result;
}

Severity RelationManager::RelationDelete(bool ask) {
  if (ask && ME->FileRaise(file_message::kConfirmDelete) != Severity::None) return Severity::Cancel;
  for (;;) {
    ShowWaitCursor(true);
    const std::optional<RowId> kept = ME->File()->CurrentRowId();
    if (Severity opened = ForcedOpen(); opened != Severity::None) {
      ShowWaitCursor(false);
      RelationClose();
      return opened;
    }
    bool begun = false;
    if (!BeginLogout(begun)) {
      ShowWaitCursor(false);
      RelationClose();
      return Severity::Notify;
    }
    Severity result = Severity::None;
    if (kept && !ME->Noted(ME->File()->GetAt(*kept)).ok()) {
      // The record cannot be read again (another station deleted it): the
      // reason is the read's, not that of a delete of a record not read.
      ME->SetLastMessage(file_message::kNotDeleted);
      result = Severity::Notify;
    } else {
      result = ME->FileDeleteRecord();
    }
    if (result == Severity::None && begun && !ME->Noted(ME->File()->Commit()).ok()) {
      // A commit the store refused deleted nothing.
      ME->SetLastMessage(file_message::kNotDeleted);
      result = Severity::Notify;
    }
    if (result != Severity::None) {
      if (ME->File()->InTransaction()) DropTransaction();
      ME->FileRaise(file_message::kNotDeleted);
      result = Severity::Notify;
    }
    ShowWaitCursor(false);
    RelationClose();
    if (result == Severity::None) return Severity::None;
    if (ME->FileRaise(file_message::kDeleteError) != Severity::None) return Severity::Notify;
  }
}

void RelationManager::RelationQuickScan(bool on) {
  if (!ME || !ME->IsSetUp() || ME->OpenCount() < 1) return;
  ME->Noted(ME->File()->Send(on ? "QUICKSCAN=on" : "QUICKSCAN=off"));
}

}  // namespace quillora
