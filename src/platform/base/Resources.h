#pragma once
// Files under resources/ (window and report descriptions, icons, cursors,
// bitmaps) are embedded into the program at build time.

#include <optional>
#include <string_view>
#include <vector>

namespace quillora {

// The bytes of the embedded file at `path` (relative to resources/, e.g.
// "windows/about.win"), or nothing when no such file was embedded.
std::optional<std::string_view> EmbeddedResource(std::string_view path);

// Every embedded path, in sorted order.
std::vector<std::string_view> EmbeddedResourceNames();

}  // namespace quillora
