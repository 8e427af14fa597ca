#pragma once
// The main list's whole filter as it stood when "Print Find By's" last took
// the focus; the multi-note report prints the notes that pass it. Blank at
// program start, never cleared. Guarded by its own lock, so any thread may
// read or write it.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillora {

// At most this many characters are kept (a 2000-byte text with its NUL).
inline constexpr std::size_t kSavedQueryFilterMax = 1999;

// The text kept (blank before the first set).
std::string SavedQueryFilter();
// Keeps `text`, cut to kSavedQueryFilterMax characters.
void SetSavedQueryFilter(std::string_view text);

}  // namespace quillora
