#pragma once
// Program-wide key aliases: while an alias from key A to key B is set, a press
// of A is delivered as B (the help key takes F1 this way). Thread-safe.

#include <vector>

namespace quillora {

void SetKeyAlias(int from, int to);
void ClearKeyAlias(int from);
// The key a press of `code` is delivered as (`code` itself when not aliased).
int AliasedKey(int code);
// The keys whose presses are delivered as `code` (not including `code`).
std::vector<int> KeysAliasedTo(int code);

}  // namespace quillora
