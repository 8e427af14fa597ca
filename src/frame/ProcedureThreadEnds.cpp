#include "frame/ProcedureThreadEnds.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace quillora {

namespace {
std::mutex gMutex;                                // guards gRoutines
std::vector<ProcedureModuleThreadEnd> gRoutines;  // in the order entered
}  // namespace

void AddProcedureModuleThreadEnd(ProcedureModuleThreadEnd routine) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (routine && std::find(gRoutines.begin(), gRoutines.end(), routine) == gRoutines.end()) {
    gRoutines.push_back(routine);
  }
}

void RunProcedureModuleThreadEnds() {
  std::vector<ProcedureModuleThreadEnd> routines;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    routines = gRoutines;
  }
  for (auto it = routines.rbegin(); it != routines.rend(); ++it) (*it)();
}

}  // namespace quillora
