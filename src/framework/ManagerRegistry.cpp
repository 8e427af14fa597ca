#include "framework/ManagerRegistry.h"

#include "platform/thread/ThreadContext.h"

namespace quillora {

void ManagerRegistry::Enter(const RecordFile* file, FileManager* manager) { files_[file].fileManager = manager; }

void ManagerRegistry::Enter(const RecordFile* file, RelationManager* manager) {
  files_[file].relationManager = manager;
}

void ManagerRegistry::Leave(const RecordFile* file, const FileManager* manager) {
  auto it = files_.find(file);
  if (it == files_.end() || it->second.fileManager != manager) return;
  it->second.fileManager = nullptr;
  DropIfUnused(file);
}

void ManagerRegistry::Leave(const RecordFile* file, const RelationManager* manager) {
  auto it = files_.find(file);
  if (it == files_.end() || it->second.relationManager != manager) return;
  it->second.relationManager = nullptr;
  DropIfUnused(file);
}

void ManagerRegistry::DropIfUnused(const RecordFile* file) {
  auto it = files_.find(file);
  if (it != files_.end() && !it->second.fileManager && !it->second.relationManager) files_.erase(it);
}

FileManager* ManagerRegistry::FileManagerOf(const RecordFile* file) const {
  auto it = files_.find(file);
  return it == files_.end() ? nullptr : it->second.fileManager;
}

RelationManager* ManagerRegistry::RelationManagerOf(const RecordFile* file) const {
  auto it = files_.find(file);
  return it == files_.end() ? nullptr : it->second.relationManager;
}

std::vector<FileUse>& ManagerRegistry::Uses(const RecordFile* file) { return files_[file].uses; }

ManagerRegistry& ThreadManagerRegistry() {
  if (ThreadContext* context = ThreadContext::Current()) return context->Local<ManagerRegistry>();
  thread_local ManagerRegistry outsideProgram;
  return outsideProgram;
}

}  // namespace quillora
