#include "frame/ThreadFileSet.h"

#include "frame/ThreadManagers.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

void ThreadFileSet::Construct() {
  if (ThreadNumber() != 1) CreateFileManagers();
}

void ThreadFileSet::Destruct() { DestroyFileManagers(); }

}  // namespace quillora
