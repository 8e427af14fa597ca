#pragma once
// Filling a message text's placeholders from a thread's saved error state.

#include <string>
#include <string_view>

#include "framework/ErrorStatus.h"

namespace quillora {

// `message` with every placeholder replaced, in this order: "%FileErrorCode",
// "%FileError", "%File", "%Key", "%ErrorCode", "%ErrorText", "%Error",
// "%Message", "%Field", "%Procedure" (= `procedure`), "%Category" (the
// selected message's), "%Previous" (= `previousText`, left unfilled).
// A value inserted is not searched again for the same placeholder. The working
// text never exceeds kFilledTextLimit characters; what passes it is cut off.
// "%ErrorText" is savedError (savedErrorCode), or, for the store's File System
// Error and its sibling code, whose own text says more, the store's own
// savedFileError (savedFileErrorCode).
std::string FillPlaceholders(std::string_view message, const ErrorStatus& status,
                             std::string_view procedure, std::string_view previousText);

}  // namespace quillora
