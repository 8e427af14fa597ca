#include "desktop/LayoutDump.h"

#include <fstream>
#include <sstream>

namespace quillora::desktop {
namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

int Number(const std::string& text) { return text.empty() ? 0 : std::stoi(text); }

}  // namespace

const ControlPlace* WindowLayout::Find(const std::string& label) const {
  for (const ControlPlace& c : controls)
    if (c.label == label) return &c;
  return nullptr;
}

std::optional<WindowLayout> ReadLayout(const std::filesystem::path& folder, const std::string& title) {
  std::optional<WindowLayout> newest;
  std::filesystem::file_time_type newestTime;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".txt") continue;  // not one being written
    std::ifstream in(entry.path());
    std::string line;
    if (!std::getline(in, line)) continue;
    std::vector<std::string> head = Fields(line);
    if (head.size() < 7 || head[0] != "window" || head[1] != title) continue;
    std::filesystem::file_time_type time = std::filesystem::last_write_time(entry.path(), error);
    if (newest && time < newestTime) continue;
    WindowLayout layout;
    layout.title = head[1];
    layout.width = Number(head[2]);
    layout.height = Number(head[3]);
    layout.maximized = head[4] == "1";
    layout.screenX = Number(head[5]);
    layout.screenY = Number(head[6]);
    while (std::getline(in, line)) {
      std::vector<std::string> f = Fields(line);
      if (f.size() < 9) continue;
      ControlPlace c;
      c.number = Number(f[0]);
      c.kind = Number(f[1]);
      c.label = f[2];
      c.rect = {Number(f[3]), Number(f[4]), Number(f[5]), Number(f[6])};
      c.shown = f[7] == "1";
      c.enabled = f[8] == "1";
      c.extra.assign(f.begin() + 9, f.end());
      layout.controls.push_back(std::move(c));
    }
    newest = std::move(layout);
    newestTime = time;
  }
  return newest;
}

}  // namespace quillora::desktop
