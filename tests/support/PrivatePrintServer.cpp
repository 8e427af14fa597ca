#include "support/PrivatePrintServer.h"

#include "support/CommandOutput.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace quillora::testing {

namespace {

constexpr const char* kPdfPrinterDescription = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
constexpr const char* kPdfWriterDescription = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
constexpr const char* kPdfWriterConfFolder = "/etc/cups";

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file);
  out << text;
}

// Polls `done` every 50 ms for up to `seconds`; whether it became true.
template <typename Done>
bool WaitUntil(Done done, int seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace

PrivatePrintServer::PrivatePrintServer() {
  namespace fs = std::filesystem;
  const fs::path root = dir_.path();
  // The scheduler's filters run as another user: they must reach the folders.
  ::chmod(root.c_str(), 0755);
  for (const char* sub : {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "state", "log", "out"})
    fs::create_directories(root / sub);
  ::chmod((root / "out").c_str(), 0777);
  socket_ = (root / "sock").string();
  Write(root / "conf" / "cupsd.conf",
        "Listen " + socket_ +
            "\nLogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  Write(root / "conf" / "cups-files.conf",
        "ServerRoot " + (root / "conf").string() + "\nRequestRoot " + (root / "spool").string() + "\nTempDir " +
            (root / "spool" / "tmp").string() + "\nCacheDir " + (root / "cache").string() + "\nStateDir " +
            (root / "state").string() + "\nErrorLog " + (root / "log" / "error_log").string() + "\nAccessLog " +
            (root / "log" / "access_log").string() + "\nPageLog " + (root / "log" / "page_log").string() +
            "\nFileDevice Yes\n");

  if (const char* server = std::getenv("CUPS_SERVER")) {
    hadServer_ = true;
    previousServer_ = server;
  }
  setenv("CUPS_SERVER", socket_.c_str(), 1);

  const std::string conf = (root / "conf" / "cupsd.conf").string();
  const std::string files = (root / "conf" / "cups-files.conf").string();
  const std::string log = (root / "log" / "cupsd.out").string();
  std::string program;
  for (const char* candidate : {"/usr/sbin/cupsd", "/usr/local/sbin/cupsd", "/sbin/cupsd"})
    if (::access(candidate, X_OK) == 0) {
      program = candidate;
      break;
    }
  if (program.empty()) {
    problem_ = "cupsd is not installed (scripts/setup.sh installs it)";
    return;
  }
  char* argv[] = {program.data(), const_cast<char*>("-f"), const_cast<char*>("-c"), const_cast<char*>(conf.c_str()),
                  const_cast<char*>("-s"), const_cast<char*>(files.c_str()), nullptr};
  const pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid == 0) {
    // The server ends with the test process, even when that one crashes.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    ::execve(program.c_str(), argv, environ);
    ::_exit(127);
  }
  if (pid < 0) {
    problem_ = "cupsd could not be started";
    return;
  }
  pid_ = pid;
  bool up = WaitUntil([&] { return Run("lpstat -r 2>&1").find("scheduler is running") != std::string::npos; }, 30);
  if (!up) {
    problem_ = "cupsd did not come up: " + CommandOutput("cat '" + log + "' '" + (root / "log" / "error_log").string() + "'");
    Stop();
  }
}

PrivatePrintServer::~PrivatePrintServer() {
  Stop();
  if (!pdfWriterConf_.empty()) std::filesystem::remove(pdfWriterConf_);
  if (hadServer_)
    setenv("CUPS_SERVER", previousServer_.c_str(), 1);
  else
    unsetenv("CUPS_SERVER");
}

std::string PrivatePrintServer::Run(const std::string& command) const {
  return CommandOutput("CUPS_SERVER='" + socket_ + "' " + command);
}

std::string PrivatePrintServer::AddFileQueue(const std::string& name, const std::string& paper) {
  std::string out = (dir_.path() / "out" / (name + ".pdf")).string();
  Run("lpadmin -p '" + name + "' -E -v 'file:" + out + "' -P " + kPdfPrinterDescription + " -o PageSize=" + paper +
      " 2>&1");
  if (Run("lpstat -v '" + name + "' 2>&1").find(out) == std::string::npos) return {};
  return out;
}

std::string PrivatePrintServer::AddPdfWriterQueue(const std::string& name) {
  static std::atomic<int> serial{0};
  const std::string instance = "quillora-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  const std::filesystem::path out = dir_.path() / "out" / name;
  std::filesystem::create_directories(out);
  ::chmod(out.c_str(), 0777);
  pdfWriterConf_ = std::string(kPdfWriterConfFolder) + "/cups-pdf-" + instance + ".conf";
  Write(pdfWriterConf_, "Out " + out.string() + "\nAnonDirName " + out.string() + "\nSpool " +
                            (dir_.path() / "spool" / "pdf").string() + "\nLabel 1\n");
  Run("lpadmin -p '" + name + "' -E -v 'cups-pdf:/" + instance + "' -P " + kPdfWriterDescription + " 2>&1");
  if (Run("lpstat -v '" + name + "' 2>&1").find(instance) == std::string::npos) return {};
  return out.string();
}

bool PrivatePrintServer::AddRefusingDeviceQueue(const std::string& name) {
  // A port of the loopback address that nothing listens on: bound for a
  // moment to learn a free one, then let go.
  int port = 0;
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) ::close(fd);
  if (port == 0) return false;
  const std::string device = "socket://127.0.0.1:" + std::to_string(port);
  Run("lpadmin -p '" + name + "' -E -v '" + device + "' -P " + kPdfPrinterDescription + " 2>&1");
  return Run("lpstat -v '" + name + "' 2>&1").find(device) != std::string::npos;
}

bool PrivatePrintServer::Disable(const std::string& name, const std::string& reason) {
  Run("cupsdisable -r '" + reason + "' '" + name + "' 2>&1");
  return Run("lpstat -p '" + name + "' 2>&1").find("disabled") != std::string::npos;
}

std::string PrivatePrintServer::UnfinishedJobs(const std::string& queue) const {
  return Run("lpstat -o '" + queue + "' 2>&1");
}

bool PrivatePrintServer::SetDefault(const std::string& name) {
  Run("lpadmin -d '" + name + "' 2>&1");
  return Run("lpstat -d 2>&1").find(name) != std::string::npos;
}

bool PrivatePrintServer::Refuse(const std::string& name, const std::string& reason) {
  Run("cupsreject -r '" + reason + "' '" + name + "' 2>&1");
  return Run("lpstat -a '" + name + "' 2>&1").find("not accepting") != std::string::npos;
}

bool PrivatePrintServer::WaitForJob(const std::string& queue, int job) {
  const std::string id = queue + "-" + std::to_string(job) + " ";
  return WaitUntil([&] { return Run("lpstat -W completed -o '" + queue + "' 2>&1").find(id) != std::string::npos; },
                   60);
}

void PrivatePrintServer::Pause() {
  if (pid_ > 0 && !paused_ && ::kill(pid_, SIGSTOP) == 0) paused_ = true;
}

void PrivatePrintServer::Resume() {
  if (pid_ > 0 && paused_ && ::kill(pid_, SIGCONT) == 0) paused_ = false;
}

void PrivatePrintServer::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  Resume();
  int status = 0;
  bool ended = WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, 10);
  if (!ended) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

std::string PdfPaper(const std::string& pdf) {
  std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
  std::size_t at = info.find("Page size:");
  if (at == std::string::npos) return {};
  double width = 0, height = 0;
  if (std::sscanf(info.c_str() + at + 10, " %lf x %lf", &width, &height) != 2) return {};
  return std::to_string(std::lround(width)) + " x " + std::to_string(std::lround(height));
}

}  // namespace quillora::testing
