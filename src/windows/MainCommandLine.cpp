#include "windows/MainCommandLine.h"

#include "platform/base/Text.h"

namespace quillora {

std::vector<std::string> SplitParameters(const std::vector<std::string>& arguments) {
  std::vector<std::string> parameters;
  std::string current;
  auto finish = [&] {
    if (!current.empty()) parameters.push_back(current);
    current.clear();
  };
  for (const std::string& argument : arguments) {
    bool quoted = false;
    for (char c : argument) {
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && c == ',') {
        finish();
      } else if (!quoted && c == '/') {
        finish();
        current += c;
      } else {
        current += c;
      }
    }
    finish();
  }
  return parameters;
}

bool OpensOnCurrentReminders(const std::vector<std::string>& arguments) {
  for (const std::string& p : SplitParameters(arguments))
    if (p.size() >= 3 && UpperAscii(p.substr(0, 3)) == "/CR") return true;
  return false;
}

}  // namespace quillora
