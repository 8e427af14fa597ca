#include "framework/RelationManager.h"

#include "framework/FileManager.h"
#include "framework/ManagerRegistry.h"
#include "framework/Severity.h"
#include "framework/WaitCursor.h"

namespace quillora {

RelationManager::~RelationManager() { RelationShutdown(); }

void RelationManager::RelationInit(FileManager& me, bool useLogout) {
  manager_ = &me;
  useTransactions_ = useLogout;
  transactionTimeout_ = 2;
  ThreadManagerRegistry().Enter(manager_->File(), this);
  registered_ = true;
}

void RelationManager::RelationShutdown() {
  if (registered_) {
    ThreadManagerRegistry().Leave(manager_->File(), this);
    registered_ = false;
  }
}

Severity RelationManager::RelationOpen(bool cascade) {
  Severity result = manager_->FileOpen(forcingOpen_);
  if (result != Severity::None) return result;
  if (!cascade) result = manager_->EnsureOpen(UseRecords);
  return result;
}

Severity RelationManager::RelationClose(bool /*cascade*/) { return manager_->FileClose(); }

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
  if (manager_->EnsureOpen(UseRecords) != Severity::None) return false;
  RecordFile& file = *manager_->File();
  const Status st = manager_->Noted(file.Begin(transactionTimeout_));
  if (st.ok()) {
    begun = true;
    return true;
  }
  if (st.Is(StoreCode::UnsupportedFunction)) {
    useTransactions_ = false;  // this store cannot frame: unframed from now on
    return true;
  }
  manager_->FileRaise(MessageId::TransactionCancelled);
  return false;
}

// Undoes the transaction of a write that failed. That failure is the one
// reported: a rollback the store refuses (it has already undone the
// transaction itself, as after a full disk) leaves nothing more to tell, and
// the file is out of the transaction either way.
void RelationManager::DropTransaction() { (void)manager_->File()->Rollback(); }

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
  Severity result = manager_->FileTryUpdate();
  if (result == Severity::None && begun) {
    if (!manager_->Noted(manager_->File()->Commit()).ok()) {
      // A commit the store refused wrote nothing: report it as a refused rewrite.
      manager_->SetLastMessage(MessageId::RecordNotUpdated);
      result = Severity::Notify;
    }
  }
  if (result != Severity::None) {
    if (manager_->File()->InTransaction()) DropTransaction();
    if (fromForm && manager_->LastMessage() == MessageId::ChangedByAnotherStation) {
      manager_->SetLastMessage(MessageId::ChangedByAnotherStationRecall);
    }
    if (result == Severity::Notify && manager_->LastMessage()) manager_->FileRaise(*manager_->LastMessage());
    const bool changed = manager_->LastMessage() == MessageId::ChangedByAnotherStation ||
                         manager_->LastMessage() == MessageId::ChangedByAnotherStationRecall;
    result = changed ? Severity::Notify : Severity::User;
  }
  RelationClose();
  return result;
}

Severity RelationManager::RelationDelete(bool ask) {
  if (ask && manager_->FileRaise(MessageId::ConfirmDelete) != Severity::None) return Severity::Cancel;
  for (;;) {
    ShowWaitCursor(true);
    const std::optional<RowId> kept = manager_->File()->CurrentRowId();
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
    if (kept && !manager_->Noted(manager_->File()->GetAt(*kept)).ok()) {
      // The record cannot be read again (another station deleted it): the
      // reason is the read's, not that of a delete of a record not read.
      manager_->SetLastMessage(MessageId::RecordNotDeleted);
      result = Severity::Notify;
    } else {
      result = manager_->FileDeleteRecord();
    }
    if (result == Severity::None && begun && !manager_->Noted(manager_->File()->Commit()).ok()) {
      // A commit the store refused deleted nothing.
      manager_->SetLastMessage(MessageId::RecordNotDeleted);
      result = Severity::Notify;
    }
    if (result != Severity::None) {
      if (manager_->File()->InTransaction()) DropTransaction();
      manager_->FileRaise(MessageId::RecordNotDeleted);
      result = Severity::Notify;
    }
    ShowWaitCursor(false);
    RelationClose();
    if (result == Severity::None) return Severity::None;
    if (manager_->FileRaise(MessageId::RecordDeleteError) != Severity::None) return Severity::Notify;
  }
}

void RelationManager::RelationQuickScan(bool on) {
  if (!manager_ || !manager_->IsSetUp() || manager_->OpenCount() < 1) return;
  manager_->Noted(manager_->File()->Send(on ? "QUICKSCAN=on" : "QUICKSCAN=off"));
}

}  // namespace quillora
