#pragma once
// A print server of the test's own: a cupsd started from a private
// configuration in a temporary folder, listening on its own socket only, with
// CUPS_SERVER pointing at it while the object lives. Queues write their jobs
// to files the test reads back. The server is stopped, paused and resumed by
// its process id, and always ended by the destructor (or, should the test
// process crash, by the system as that process ends). Requires root (to run
// cupsd) and the packages of scripts/setup.sh.

#include <sys/types.h>

#include <string>

#include "support/TempDir.h"

namespace quillora::testing {

class PrivatePrintServer {
 public:
  PrivatePrintServer();
  ~PrivatePrintServer();
  PrivatePrintServer(const PrivatePrintServer&) = delete;
  PrivatePrintServer& operator=(const PrivatePrintServer&) = delete;

  // True when the server started and answers; Problem() says why not.
  bool Running() const { return pid_ > 0; }
  const std::string& Problem() const { return problem_; }
  const std::string& Socket() const { return socket_; }

  // A queue that turns each job into a PDF on `paper` ("A4", "Letter") and
  // writes it over the file it returns (empty on failure).
  std::string AddFileQueue(const std::string& name, const std::string& paper);
  // A queue of the PDF-writer backend; its PDFs land in the folder returned.
  std::string AddPdfWriterQueue(const std::string& name);
  // A queue whose device is a network printer that refuses connections (a
  // local port nothing listens on): jobs are taken but never printed.
  bool AddRefusingDeviceQueue(const std::string& name);
  bool SetDefault(const std::string& name);
  bool Refuse(const std::string& name, const std::string& reason);
  // Stops the queue: it still takes jobs, which wait.
  bool Disable(const std::string& name, const std::string& reason);
  // The lines of `queue`'s jobs that are not finished (lpstat -o).
  std::string UnfinishedJobs(const std::string& queue) const;

  // Waits until the server has finished `job` of `queue` (true) or gave up
  // on it (false); at most a minute.
  bool WaitForJob(const std::string& queue, int job);

  void Pause();   // SIGSTOP: the server takes connections but answers nothing
  void Resume();  // SIGCONT
  void Stop();    // ends the server and waits for it

  // The output of `command` run through the shell with the server's address.
  std::string Run(const std::string& command) const;

 private:
  TempDir dir_;
  std::string socket_;
  std::string problem_;
  std::string previousServer_;
  bool hadServer_ = false;
  pid_t pid_ = -1;
  bool paused_ = false;
  std::string pdfWriterConf_;  // the PDF writer's queue configuration, removed at the end
};

// The size of the first page of `pdf` in whole points ("595 x 842"), as pdfinfo reads it.
std::string PdfPaper(const std::string& pdf);

}  // namespace quillora::testing
