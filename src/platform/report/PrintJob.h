#pragma once
// One print job sent to the print server in a conversation of its own: the
// printer's state, Create-Job, the document, its close, and the job's and the
// printer's state shortly after. The conversation runs on a thread of its own
// with a connection of its own, and the caller waits for it at most the time
// it is given, however the server behaves (a server that stops answering in
// the middle of a request cannot hold the caller past that time). A job the
// caller stopped waiting for, or that was not sent whole, is cancelled on the
// server, once it answers again, so no half-sent job stays there.

#include <functional>
#include <string>

#include "platform/report/PrintServer.h"

namespace quillora {

// What became of a job.
enum class JobFate {
  Printing,       // the server took the job and the printer is working on it
  Waiting,        // the server took the job but the printer cannot print now (`reason`)
  Refused,        // the server did not take the job (`reason`: the server's words)
  NoSuchPrinter,  // the server has no such printer
  NoServer,       // nothing answers at the server's address (`reason`)
  NoAnswer,       // the server stopped answering (`reason`: the step it was at)
};

struct JobReport {
  JobFate fate = JobFate::NoAnswer;
  int job = 0;         // the server's id of the job; 0 when it made none (or gave it up)
  std::string reason;  // a clause without a final full stop; empty for Printing
};

// The steps of the conversation, in order.
enum class JobStep { Connect, PrinterState, Create, Send, Close, Status };

// Sends the PDF file `pdf` to `printer` as one job titled `title`, waiting at
// most `seconds` for the whole conversation. Thread-safe.
JobReport SendPrintJob(const std::string& printer, const std::string& pdf, const std::string& title,
                       const JobSettings& settings, double seconds);

// Installs `hook`, called on the conversation's thread before each step (a
// test stops its server there); an empty function removes it.
void SetJobStepHook(std::function<void(JobStep)> hook);

}  // namespace quillora
