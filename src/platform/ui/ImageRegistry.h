#pragma once
// The images (icons, cursors, bitmaps) that window descriptions may name. A
// name is the file's name under resources/images/, optionally marked with a
// leading '~' (embedded in the program); names compare without regard to case.
// Names starting with '*' are the display's built-in images: "*help" (set 1,
// the stock question mark), and set 2: "*ok" (green tick), "*cancel" (red
// cross), "*print", "*deskprint", "*delete" (red X), "*find" (magnifier), the
// date picker's navigation arrows "*prevyear", "*prevmonth", "*prevweek",
// "*nextweek", "*nextmonth", "*nextyear"; and the cursor "*wait".

#include <string>
#include <string_view>
#include <vector>

namespace quillora {

// True when `name` is a known image: a built-in or one of the registered files.
bool IsKnownImage(std::string_view name);

// True when the image's file is embedded (always true for built-ins).
bool HasImageFile(std::string_view name);

// The resource path of the image's file ("images/brevin.ico"); empty for built-ins.
std::string ImageResourcePath(std::string_view name);

// Every registered file name (without '~').
std::vector<std::string> RegisteredImageFiles();

}  // namespace quillora
