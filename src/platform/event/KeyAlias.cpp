#include "platform/event/KeyAlias.h"

#include <map>
#include <mutex>

namespace quillora {

namespace {
std::mutex gMutex;
std::map<int, int> gAliases;  // guarded by gMutex
}  // namespace

void SetKeyAlias(int from, int to) {
  std::lock_guard<std::mutex> lock(gMutex);
  gAliases[from] = to;
}

void ClearKeyAlias(int from) {
  std::lock_guard<std::mutex> lock(gMutex);
  gAliases.erase(from);
}

int AliasedKey(int code) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto it = gAliases.find(code);
  return it == gAliases.end() ? code : it->second;
}

std::vector<int> KeysAliasedTo(int code) {
  std::lock_guard<std::mutex> lock(gMutex);
  std::vector<int> out;
  for (const auto& [from, to] : gAliases)
    if (to == code) out.push_back(from);
  return out;
}

}  // namespace quillora
