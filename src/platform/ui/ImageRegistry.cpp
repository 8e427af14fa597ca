#include "platform/ui/ImageRegistry.h"

#include "platform/base/Resources.h"
#include "platform/base/Text.h"

namespace quillora {

namespace {
const char* const kFiles[] = {"brevin.ico", "mark.ico",   "insert3.ico",   "chg4.ico",
                              "close.ico",  "delete4.ico", "padpencl.ico", "View.ico",
                              "Calendar-32.ico", "QkLoad.ico", "QkQBE.ico", "findit.ico",
                              "hand.cur",   "notepad.bmp"};
const char* const kBuiltIns[] = {"*help",     "*ok",        "*cancel",   "*print",    "*deskprint",
                                 "*delete",   "*find",      "*wait",     "*prevyear", "*prevmonth",
                                 "*prevweek", "*nextweek",  "*nextmonth", "*nextyear"};

std::string_view Bare(std::string_view name) {
  if (!name.empty() && name[0] == '~') name.remove_prefix(1);
  return name;
}
const char* RegisteredFile(std::string_view name) {
  for (const char* f : kFiles)
    if (EqualNoCase(Bare(name), f)) return f;
  return nullptr;
}
bool IsBuiltIn(std::string_view name) {
  for (const char* b : kBuiltIns)
    if (EqualNoCase(name, b)) return true;
  return false;
}
}  // namespace

bool IsKnownImage(std::string_view name) { return IsBuiltIn(name) || RegisteredFile(name) != nullptr; }

bool HasImageFile(std::string_view name) {
  if (IsBuiltIn(name)) return true;
  const char* file = RegisteredFile(name);
  if (!file) return false;
  std::string wanted = "images/" + std::string(file);
  for (std::string_view embedded : EmbeddedResourceNames())
    if (EqualNoCase(embedded, wanted)) return true;
  return false;
}

std::string ImageResourcePath(std::string_view name) {
  const char* file = RegisteredFile(name);
  return file ? "images/" + std::string(file) : std::string();
}

std::vector<std::string> RegisteredImageFiles() { return {std::begin(kFiles), std::end(kFiles)}; }

}  // namespace quillora
