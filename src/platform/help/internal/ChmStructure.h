#pragma once
// Checks the structure of a compiled help file before the help library reads
// it. The library trusts the file's directory, offsets and compression tables;
// a damaged file could make it read out of bounds, divide by zero or loop.
// This walks the same structures with every bound checked.

#include <string>
#include <string_view>

namespace quillora::internal {

// True when `bytes` (the whole file) is a well-formed compiled help file:
// header, directory chunks, every entry's place, and the compression tables.
bool ChmStructureSound(std::string_view bytes);

}  // namespace quillora::internal
