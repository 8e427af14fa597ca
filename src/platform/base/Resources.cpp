#include "platform/base/Resources.h"

#include <cstddef>

namespace quillora::embedded {
struct Entry { std::string_view name; const unsigned char* data; std::size_t size; };
extern const Entry kEntries[];
}  // namespace quillora::embedded

namespace quillora {

std::optional<std::string_view> EmbeddedResource(std::string_view path) {
  for (const auto* e = embedded::kEntries; e->data != nullptr; ++e)
    if (e->name == path) return std::string_view(reinterpret_cast<const char*>(e->data), e->size);
  return std::nullopt;
}

std::vector<std::string_view> EmbeddedResourceNames() {
  std::vector<std::string_view> names;
  for (const auto* e = embedded::kEntries; e->data != nullptr; ++e) names.push_back(e->name);
  return names;
}

}  // namespace quillora
