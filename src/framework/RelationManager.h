#pragma once
// The relation manager: one per file and thread; the object a procedure
// opens and closes its file through. It counts the procedures' opens through
// its file manager and frames updates and deletes in a transaction.
// Results are severity codes. Belongs to the thread that made it.

#include <cstdint>

#include "framework/Severity.h"

namespace quillora {

class FileManager;

class RelationManager {
 public:
  RelationManager() = default;
  virtual ~RelationManager();
  RelationManager(const RelationManager&) = delete;
  RelationManager& operator=(const RelationManager&) = delete;

  // The file's manager (not owned); RelationInit sets it.
  FileManager* Manager() const { return manager_; }
  void SetManager(FileManager* manager) { manager_ = manager; }

  // Whether updates and deletes are framed in a transaction (RelationInit
  // sets it); off for good once the store turns a transaction down as
  // unsupported.
  void SetUseTransactions(bool on) { useTransactions_ = on; }

  // The base Shutdown: RelationShutdown.
  virtual void Shutdown() { RelationShutdown(); }

  // Manager() = `me`; writes framed in transactions when `useLogout`, with
  // a 2-second time-out; enters the thread's ManagerRegistry. Requires: me's
  // file set.
  void RelationInit(FileManager& me, bool useLogout);
  // Leaves the registry. Later calls do nothing.
  void RelationShutdown();

  // Opens the file for the calling procedure (counted; set up and opened in
  // the store when needed). 0, or the failed physical open's result.
  Severity RelationOpen(bool cascade = false);
  // Closes it for the calling procedure. 0.
  Severity RelationClose(bool cascade = false);
  // Rewrites the current record from the buffer in a transaction. 0 written;
  // 1 not written (MessageId::RecordNotUpdated); 5 not written
  // (TransactionCancelled, or ChangedByAnotherStation with the buffer showing
  // the stored version; ChangedByAnotherStationRecall instead when `fromForm`).
  Severity RelationUpdate(bool fromForm);
  // Deletes the current record in a transaction, asking "Confirm Delete"
  // first when `ask`. 0 deleted; 4 declined; 5 not deleted (RecordNotDeleted
  // then RecordDeleteError shown; Yes there tries again without a new
  // confirmation).
  Severity RelationDelete(bool ask);
  // Hands the store "QUICKSCAN=on" or "=off" when the file is set up and counted open.
  void RelationQuickScan(bool on);

 private:
  Severity ForcedOpen();
  // Begins the transaction when writes are framed; false after
  // MessageId::TransactionCancelled. `begun` tells whether one was begun.
  bool BeginLogout(bool& begun);
  // Rolls back the transaction of a write whose failure is being reported.
  void DropTransaction();
  FileManager* manager_ = nullptr;
  bool useTransactions_ = false;
  std::uint8_t transactionTimeout_ = 0;  // seconds
  bool forcingOpen_ = false;
  bool registered_ = false;
};

}  // namespace quillora
