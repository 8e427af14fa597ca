#include "desktop/DesktopSession.h"

#include <poll.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace quillora::desktop {
namespace fs = std::filesystem;
namespace {

using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The number after `label` in a tool's output, e.g. "Width: 530".
int NumberAfter(const std::string& text, const std::string& label) {
  std::size_t at = text.find(label);
  if (at == std::string::npos) throw std::runtime_error("no \"" + label + "\" in: " + text);
  return std::stoi(text.substr(at + label.size()));
}

// A title as an extended regular expression matching only itself, or with
// `whole` false every title that starts with it.
std::string TitlePattern(const std::string& title, bool whole = true) {
  std::string out = "^";
  for (char c : title) {
    if (std::string(".[]{}()\\*+?|^$").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return whole ? out + "$" : out;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// Total CPU ticks of a process's threads, and whether any of them is runnable.
struct CpuState {
  long long ticks = 0;
  bool running = false;
};

CpuState CpuOf(pid_t pid) {
  CpuState state;
  std::error_code error;
  for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error)) {
    std::string stat = ReadFile(task.path() / "stat");
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    std::vector<std::string> values;
    while (fields >> field && values.size() < 13) values.push_back(field);
    if (values.size() < 13) continue;
    if (values[0] == "R") state.running = true;
    state.ticks += std::stoll(values[11]) + std::stoll(values[12]);  // utime, stime
  }
  return state;
}

}  // namespace

int DialogUnits::X(double units) const { return static_cast<int>(std::lround(units * scale)); }
int DialogUnits::Y(double units) const { return top + static_cast<int>(std::lround(units * scale)); }

std::string Describe(const Rect& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
         std::to_string(r.y);
}

void WaitUntil(const std::function<bool()>& done, const std::string& what, std::chrono::milliseconds limit) {
  auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= end) throw std::runtime_error("timed out waiting for " + what);
    std::this_thread::sleep_for(50ms);
  }
}

DesktopSession::DesktopSession(std::string name) : name_(std::move(name)) {
  home_ = root_.path() / "home";
  config_ = home_ / ".config";
  notes_ = home_ / "Quillora";
  runtime_ = root_.path() / "runtime";
  tools_ = root_.path() / "tools";
  for (const fs::path& folder : {home_, config_, notes_, runtime_, tools_}) fs::create_directories(folder);
  {
    // An xdg-open that writes down each address, one a line.
    std::ofstream opener(tools_ / "xdg-open");
    opener << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (root_.path() / "opened.txt").string() << "'\n";
  }
  fs::permissions(tools_ / "xdg-open", fs::perms::owner_all, fs::perm_options::replace);
  fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
  StartServer();
  StartWindowManager();
}

DesktopSession::~DesktopSession() {
  for (auto& copy : copies_) copy->Stop();
  manager_.Stop();
  server_.Stop();
}

fs::path DesktopSession::SettingsFile() const { return config_ / "quillora" / "QVX3.INI"; }

Environment DesktopSession::ToolEnvironment() const {
  Environment env = CurrentEnvironment();
  env["DISPLAY"] = display_;
  env["HOME"] = home_.string();
  env["XDG_CONFIG_HOME"] = config_.string();
  env["XDG_RUNTIME_DIR"] = runtime_.string();
  // Unless the test names one, no print server: a printout becomes a PDF file.
  env["CUPS_SERVER"] = printServer_.empty() ? (root_.path() / "no-print-server").string() : printServer_;
  return env;
}

ToolResult DesktopSession::Tool(const std::vector<std::string>& argv) { return RunTool(argv, ToolEnvironment()); }

void DesktopSession::StartServer() {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  // The server writes the number of the free display it took to fds[1].
  server_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                 std::to_string(screen_.width) + "x" + std::to_string(screen_.height) + "x24", "-nolisten", "tcp",
                 "-noreset"},
                CurrentEnvironment(), root_.path().string(), (root_.path() / "xvfb.log").string(), fds[1]);
  close(fds[1]);
  std::string number;
  auto end = Clock::now() + 60s;
  char c = 0;
  while (Clock::now() < end) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start: " + ReadFile(root_.path() / "xvfb.log"));
  display_ = ":" + number;
  ToolResult root = Tool({"xwininfo", "-root"});
  screen_ = {0, 0, NumberAfter(root.out, "Width:"), NumberAfter(root.out, "Height:")};
}

void DesktopSession::StartWindowManager() {
  // Openbox runs its start-up command once it manages the screen and has
  // taken its key and mouse bindings.
  fs::path ready = root_.path() / "openbox-ready";
  manager_.Start({"openbox", "--sm-disable", "--startup", "touch " + ready.string()}, ToolEnvironment(), home_.string(),
                 (root_.path() / "openbox.log").string());
  WaitUntil([&] { return fs::exists(ready); }, "openbox to manage the display");
  // Now and then the first key sent to a fresh server missed the window
  // manager's bindings (an Alt+F4 reached no one); one harmless key before
  // any window exists takes that turn.
  Tool({"xdotool", "key", "shift"});
  Settle();
}

void DesktopSession::StartQuillora(const std::vector<std::string>& args) {
  Environment env = ToolEnvironment();
  env["QT_QPA_PLATFORM"] = "xcb";
  env["PATH"] = tools_.string() + ":" + env["PATH"];
  if (writeLayouts_) env["QUILLORA_LAYOUT_DUMP"] = LayoutFolder().string();
  std::vector<std::string> argv{QUILLORA_EXECUTABLE_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  copies_.push_back(std::make_unique<ChildProcess>());
  copies_.back()->Start(argv, env, notes_.string(), (root_.path() / "quillora.log").string());
}

ChildProcess& DesktopSession::Copy(int copy) const {
  if (copies_.empty()) throw std::runtime_error("quillora was not started");
  if (copy < 0) return *copies_.back();
  if (copy >= static_cast<int>(copies_.size())) throw std::runtime_error("no such copy of quillora");
  return *copies_[static_cast<std::size_t>(copy)];
}

bool DesktopSession::QuilloraRunning(int copy) { return !copies_.empty() && Copy(copy).Running(); }

pid_t DesktopSession::QuilloraPid(int copy) const { return copies_.empty() ? -1 : Copy(copy).Pid(); }

int DesktopSession::WaitQuilloraExit(std::chrono::milliseconds limit, int copy) {
  std::optional<int> status = Copy(copy).WaitExit(limit);
  if (!status) {
    std::string shown;
    for (const std::string& title : VisibleTitles()) shown += " \"" + title + "\"";
    throw std::runtime_error("quillora did not end; windows shown:" + shown);
  }
  return *status;
}

std::string DesktopSession::QuilloraLog() const { return ReadFile(root_.path() / "quillora.log"); }

std::vector<std::string> DesktopSession::Opened() const {
  std::vector<std::string> lines;
  std::ifstream in(root_.path() / "opened.txt");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<pid_t> DesktopSession::WatchedPids() const {
  std::vector<pid_t> pids{server_.Pid(), manager_.Pid()};
  for (const auto& copy : copies_)
    if (copy->Pid() > 0) pids.push_back(copy->Pid());
  return pids;
}

void DesktopSession::Settle(std::chrono::milliseconds limit) {
  constexpr int kQuietSamples = 5;
  long long last = -1;
  int quiet = 0;
  WaitUntil(
      [&] {
        CpuState total;
        for (pid_t pid : WatchedPids()) {
          CpuState one = CpuOf(pid);
          total.ticks += one.ticks;
          total.running = total.running || one.running;
        }
        quiet = !total.running && total.ticks == last ? quiet + 1 : 0;
        last = total.ticks;
        return quiet >= kQuietSamples;
      },
      "the program to go idle", limit);
}

std::vector<std::string> DesktopSession::VisibleTitles() {
  std::vector<std::string> titles;
  for (const std::string& id : Words(Tool({"xdotool", "search", "--onlyvisible", "--name", "."}).out)) {
    ToolResult name = Tool({"xdotool", "getwindowname", id});
    if (name.status != 0) continue;
    std::string title = name.out;
    while (!title.empty() && title.back() == '\n') title.pop_back();
    if (!title.empty()) titles.push_back(title);
  }
  return titles;
}

bool DesktopSession::WindowVisible(const std::string& title) {
  for (const std::string& shown : VisibleTitles())
    if (shown == title) return true;
  return false;
}

WindowId DesktopSession::WaitForWindow(const std::string& title, std::chrono::milliseconds limit) {
  WindowId found = 0;
  WaitUntil(
      [&] {
        for (const std::string& id :
             Words(Tool({"xdotool", "search", "--onlyvisible", "--name", TitlePattern(title)}).out)) {
          ToolResult name = Tool({"xdotool", "getwindowname", id});
          if (name.status == 0 && name.out == title + "\n") {
            found = std::stoul(id);
            return true;
          }
        }
        return false;
      },
      "a window titled \"" + title + "\"", limit);
  return found;
}

WindowId DesktopSession::WaitForWindowStartingWith(const std::string& prefix, std::chrono::milliseconds limit) {
  WindowId found = 0;
  WaitUntil(
      [&] {
        for (const std::string& id :
             Words(Tool({"xdotool", "search", "--onlyvisible", "--name", TitlePattern(prefix, false)}).out)) {
          ToolResult name = Tool({"xdotool", "getwindowname", id});
          if (name.status == 0 && name.out.rfind(prefix, 0) == 0) {
            found = std::stoul(id);
            return true;
          }
        }
        return false;
      },
      "a window titled \"" + prefix + "...\"", limit);
  return found;
}

void DesktopSession::WaitWindowGone(WindowId window, std::chrono::milliseconds limit) {
  WaitUntil([&] { return !Viewable(window); }, "window " + std::to_string(window) + " to close", limit);
}

bool DesktopSession::Viewable(WindowId window) {
  ToolResult info = Tool({"xwininfo", "-id", std::to_string(window)});
  return info.status == 0 && info.out.find("IsViewable") != std::string::npos;
}

WindowId DesktopSession::ActiveWindow() {
  std::string id = Tool({"xdotool", "getactivewindow"}).out;
  return id.empty() ? WindowId{0} : static_cast<WindowId>(std::stoul(id));
}

WindowPlace DesktopSession::Place(WindowId window) {
  ToolResult info = Tool({"xwininfo", "-id", std::to_string(window)});
  if (info.status != 0) throw std::runtime_error("no window " + std::to_string(window));
  WindowPlace place;
  place.client = {NumberAfter(info.out, "Absolute upper-left X:"), NumberAfter(info.out, "Absolute upper-left Y:"),
                  NumberAfter(info.out, "Width:"), NumberAfter(info.out, "Height:")};
  int left = 0, right = 0, top = 0, bottom = 0;
  std::string extents = Tool({"xprop", "-id", std::to_string(window), "_NET_FRAME_EXTENTS"}).out;
  std::smatch m;
  if (std::regex_search(extents, m, std::regex(R"(= (\d+), (\d+), (\d+), (\d+))"))) {
    left = std::stoi(m[1]);
    right = std::stoi(m[2]);
    top = std::stoi(m[3]);
    bottom = std::stoi(m[4]);
  }
  place.frame = {place.client.x - left, place.client.y - top, place.client.width + left + right,
                 place.client.height + top + bottom};
  std::string state = Tool({"xprop", "-id", std::to_string(window), "_NET_WM_STATE"}).out;
  place.maximized = state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
                    state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
  return place;
}

DialogUnits DesktopSession::UnitsOf(WindowId window, int designWidth, int designHeight) {
  Rect client = Place(window).client;
  DialogUnits units;
  units.scale = static_cast<double>(client.width) / designWidth;
  units.top = client.height - static_cast<int>(std::lround(designHeight * units.scale));
  if (units.top < 0 || units.top > 60)
    throw std::runtime_error("window " + std::to_string(window) + " is not at its designed size: " + Describe(client));
  return units;
}

void DesktopSession::Activate(WindowId window) {
  Tool({"xdotool", "windowactivate", "--sync", std::to_string(window)});
}

void DesktopSession::Keys(WindowId window, const std::string& keys) {
  Activate(window);
  std::vector<std::string> argv{"xdotool", "key", "--clearmodifiers", "--delay", "50"};
  for (const std::string& key : Words(keys)) argv.push_back(key);
  Tool(argv);
}

void DesktopSession::Type(WindowId window, const std::string& text) {
  Activate(window);
  Tool({"xdotool", "type", "--clearmodifiers", "--delay", "30", text});
}

void DesktopSession::Click(WindowId window, int x, int y, int button, int repeat) {
  Tool({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)});
  Tool({"xdotool", "click", "--repeat", std::to_string(repeat), "--delay", "80", std::to_string(button)});
}

void DesktopSession::ClickScreen(int x, int y, int button, int repeat) {
  Tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
  Tool({"xdotool", "click", "--repeat", std::to_string(repeat), "--delay", "80", std::to_string(button)});
}

void DesktopSession::DragScreen(int fromX, int fromY, int toX, int toY) {
  // Step by step, each taken in by the window manager before the next, as a
  // hand moves: a busy manager handed the whole drag at once may see a click.
  Tool({"xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY)});
  Settle();
  Tool({"xdotool", "mousedown", "1"});
  Settle();
  constexpr int kSteps = 4;
  for (int step = 1; step <= kSteps; ++step) {
    Tool({"xdotool", "mousemove", std::to_string(fromX + (toX - fromX) * step / kSteps),
          std::to_string(fromY + (toY - fromY) * step / kSteps)});
    Settle();
  }
  Tool({"xdotool", "mouseup", "1"});
  Settle();
}

namespace {
// Where screenshots go: build/screenshots/desktop, or the folder named by
// QUILLORA_DESKTOP_SHOTS (so that copies of the suite run side by side do not
// write over each other's pictures).
fs::path ShotFolder() {
  if (const char* own = std::getenv("QUILLORA_DESKTOP_SHOTS"); own && *own) return own;
  return fs::path(QUILLORA_BUILD_DIR_PATH) / "screenshots" / "desktop";
}
}  // namespace

fs::path DesktopSession::Screenshot(const std::string& label) {
  fs::path folder = ShotFolder();
  fs::create_directories(folder);
  fs::path file = folder / (name_ + "-" + label + ".png");
  ToolResult shot = Tool({"import", "-window", "root", file.string()});
  if (shot.status != 0) throw std::runtime_error("screenshot failed: " + file.string());
  return file;
}

fs::path DesktopSession::WindowShot(WindowId window, const std::string& label) {
  fs::path folder = ShotFolder();
  fs::create_directories(folder);
  fs::path file = folder / (name_ + "-" + label + ".png");
  Tool({"xdotool", "mousemove", std::to_string(screen_.width - 1), std::to_string(screen_.height - 1)});
  // Until two shots in a row agree: a repaint may still be on its way.
  fs::path previous = root_.path() / "previous-shot.png";
  auto take = [&](const fs::path& to) {
    Settle();
    if (Tool({"import", "-window", std::to_string(window), to.string()}).status != 0)
      throw std::runtime_error("screenshot failed: " + to.string());
  };
  take(file);
  WaitUntil(
      [&] {
        fs::copy_file(file, previous, fs::copy_options::overwrite_existing);
        take(file);
        return DifferingPixels(previous, file) == 0;
      },
      "window " + std::to_string(window) + " to stop changing");
  return file;
}

std::string PixelAt(const fs::path& picture, int x, int y) {
  ToolResult r = RunTool({"convert", picture.string(), "-format",
                          "%[hex:p{" + std::to_string(x) + "," + std::to_string(y) + "}]", "info:"},
                         CurrentEnvironment());
  if (r.status != 0) throw std::runtime_error("cannot read a pixel of " + picture.string());
  return r.out.substr(0, 6);
}

long DifferingPixels(const fs::path& a, const fs::path& b) {
  // compare writes its count to standard error; a size mismatch fails it.
  ToolResult r = RunTool({"sh", "-c", "compare -metric AE \"$0\" \"$1\" null: 2>&1", a.string(), b.string()},
                         CurrentEnvironment());
  try {
    return std::stol(r.out);
  } catch (const std::exception&) {
    throw std::runtime_error("cannot compare " + a.string() + " with " + b.string() + ": " + r.out);
  }
}

void TitleButtonPoint(const WindowPlace& place, TitleButton button, int& x, int& y) {
  int right = place.frame.x + place.frame.width;
  x = right - (button == TitleButton::Close ? 11 : button == TitleButton::Maximize ? 27 : 43);
  y = place.frame.y + 10;
}

}  // namespace quillora::desktop
