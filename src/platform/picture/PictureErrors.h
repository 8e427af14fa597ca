#pragma once
// Status codes of the picture module (the Picture family).

#include "platform/base/Status.h"

namespace quillora {

enum class PictureCode : int {
  Bad = 1,      // a picture or date layout text that cannot be used (unknown kind, bad size)
  Refused = 2,  // an entered text that does not fit its picture; the status text says why
};
constexpr StatusFamily FamilyOf(PictureCode) { return StatusFamily::Picture; }

}  // namespace quillora
