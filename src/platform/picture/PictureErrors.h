#pragma once
// Status codes of the picture module.

namespace quillora {

// A picture or date layout text that cannot be used (unknown kind, bad size).
inline constexpr int kPictureBad = 1;
// An entered text that does not fit its picture; the status text says why.
inline constexpr int kPictureRefused = 2;

}  // namespace quillora
