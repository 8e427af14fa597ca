#include "frame/SavedQueryFilter.h"

#include <mutex>

namespace quillora {

namespace {
std::mutex gMutex;
std::string gFilter;  // guarded by gMutex
}  // namespace

std::string SavedQueryFilter() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gFilter;
}

void SetSavedQueryFilter(std::string_view text) {
  std::lock_guard<std::mutex> lock(gMutex);
  gFilter.assign(text.substr(0, kSavedQueryFilterMax));
}

}  // namespace quillora
