#include "desktop/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace quillora::desktop {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> EnvStrings(const Environment& env) {
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

std::string Joined(const std::vector<std::string>& argv) {
  std::string out;
  for (const std::string& a : argv) out += (out.empty() ? "" : " ") + a;
  return out;
}

int StatusCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Forks and execs; in the child, stdout and stderr go to `outFd`, stdin
// reads /dev/null, and every other descriptor but `keepFd` is closed.
pid_t Spawn(const std::vector<std::string>& argv, const Environment& env, const std::string& folder, int outFd,
            int errFd, int keepFd) {
  std::vector<std::string> args = argv;
  std::vector<std::string> envs = EnvStrings(env);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(envs);
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed: " + std::string(std::strerror(errno)));
  if (pid == 0) {
    // A test killed before it could end its processes (a timeout, a signal)
    // takes them with it: no display, window manager or program outlives it.
    // The tests start every process from their one thread.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(125);
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    long top = sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (top > 0 ? top : 1024); ++fd)
      if (fd != keepFd) close(fd);
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    execvpe(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  return pid;
}

}  // namespace

Environment CurrentEnvironment() {
  Environment env;
  for (char** e = environ; e && *e; ++e) {
    std::string entry(*e);
    std::size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  return env;
}

ChildProcess::~ChildProcess() { Stop(); }

void ChildProcess::Start(const std::vector<std::string>& argv, const Environment& env, const std::string& folder,
                         const std::string& output, int keepFd) {
  if (pid_ > 0) throw std::runtime_error("process already started: " + Joined(argv));
  int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (out < 0) throw std::runtime_error("cannot open " + output);
  pid_ = Spawn(argv, env, folder, out, out, keepFd);
  close(out);
  status_.reset();
}

bool ChildProcess::Reap(bool block) {
  if (pid_ <= 0 || status_) return true;
  int status = 0;
  pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (r == pid_) {
    status_ = StatusCode(status);
    return true;
  }
  if (r < 0 && errno == ECHILD) {
    status_ = -1;
    return true;
  }
  return false;
}

bool ChildProcess::Running() { return pid_ > 0 && !Reap(false); }

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds limit) {
  auto end = Clock::now() + limit;
  while (!Reap(false)) {
    if (Clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return;
  if (Running()) {
    kill(pid_, SIGTERM);
    if (!WaitExit(grace)) {
      kill(pid_, SIGKILL);
      Reap(true);
    }
  }
  pid_ = -1;
}

ToolResult RunTool(const std::vector<std::string>& argv, const Environment& env, std::chrono::milliseconds limit) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_t pid = Spawn(argv, env, {}, pipeFds[1], null, -1);
  close(pipeFds[1]);
  close(null);
  ToolResult result;
  auto end = Clock::now() + limit;
  char buffer[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{pipeFds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.out.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (Clock::now() >= end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      throw std::runtime_error("did not finish in time: " + Joined(argv));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  result.status = StatusCode(status);
  if (result.status == 127) throw std::runtime_error("cannot run: " + Joined(argv));
  return result;
}

}  // namespace quillora::desktop
