#pragma once
// A program started by a desktop test: its own process id, environment,
// working folder and output file. The destructor ends it (TERM, then KILL)
// and reaps it, so no test leaves a process behind.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillora::desktop {

using Environment = std::map<std::string, std::string>;

// The test process's own environment as a map, to copy and change.
Environment CurrentEnvironment();

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `argv` (argv[0] searched on PATH) in `folder` with exactly `env`;
  // stdout and stderr go to `output` (appended). `keepFd` stays open in the
  // child (-1: none). Throws std::runtime_error when the program cannot start.
  void Start(const std::vector<std::string>& argv, const Environment& env, const std::string& folder,
             const std::string& output, int keepFd = -1);

  pid_t Pid() const { return pid_; }
  bool Running();
  // Waits for the process to end on its own; its exit status (128 + signal
  // for a killed one), or nothing when it still runs after `limit`.
  std::optional<int> WaitExit(std::chrono::milliseconds limit);
  // Ends the process: TERM, and KILL when it has not gone after `grace`.
  void Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

 private:
  bool Reap(bool block);
  pid_t pid_ = -1;
  std::optional<int> status_;
};

struct ToolResult {
  int status = -1;
  std::string out;
};

// Runs a short command-line tool to its end and gives its exit status and
// standard output (standard error is dropped). Throws when it cannot start
// or does not finish within `limit`.
ToolResult RunTool(const std::vector<std::string>& argv, const Environment& env,
                   std::chrono::milliseconds limit = std::chrono::seconds(60));

}  // namespace quillora::desktop
