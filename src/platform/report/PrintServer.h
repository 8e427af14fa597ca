#pragma once
// One conversation with the print server (CUPS) at the address the desktop
// names (CUPS_SERVER, client.conf, or the local server). Every request waits
// at most PrintServerTimeout() seconds for the server's answer, so a server
// that hangs becomes an error instead of a frozen program. A session belongs
// to the thread that opened it.

#include <QPageSize>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Status.h"
#include "platform/report/PrintCode.h"

typedef struct _http_s http_t;

namespace quillora {

// The printer the user made their own default, outside the server: LPDEST or
// PRINTER, else the "Default" of their lpoptions file, else the system's;
// empty when none names one.
std::string UsersDefaultPrinter();

// Seconds a request may wait for the server's answer (20 unless changed).
double PrintServerTimeout();
void SetPrintServerTimeout(double seconds);

struct ServerPrinter {
  std::string name;
  QPageSize paper;  // the printer's default paper; invalid when it names none
};

// What a job asks of the printer beyond its pages (SendPrintJob, PrintJob.h);
// unset fields leave the printer's own defaults.
struct JobSettings {
  int copies = 0;     // 0: the printer's default
  std::string sides;  // "one-sided", "two-sided-long-edge", ...; empty: the default
  QPageSize paper;    // invalid: the printer's default
};

class PrintServerSession {
 public:
  // Connects to the server; PrintCode::NoPrintServer when nothing answers
  // there.
  static Result<std::unique_ptr<PrintServerSession>> Open();
  ~PrintServerSession();
  PrintServerSession(const PrintServerSession&) = delete;
  PrintServerSession& operator=(const PrintServerSession&) = delete;

  // The user's default printer (UsersDefaultPrinter()) when the server has
  // it, else the server's default or, with none set, the first of its
  // printers by name; PrintCode::NoSuchPrinter when it has no printer at all.
  Result<ServerPrinter> DefaultPrinter();
  // The printer `name`; PrintCode::NoSuchPrinter when the server does not know
  // it.
  Result<ServerPrinter> Printer(const std::string& name);
  // The names of the server's printers, sorted.
  Result<std::vector<std::string>> PrinterNames();

 private:
  explicit PrintServerSession(http_t* http);
  // The server's default printer's name; empty when it has none set.
  Result<std::string> ServerDefault();
  Status LastError(const std::string& what) const;

  http_t* http_;
  bool timedOut_ = false;  // set by the connection's time-out callback
};

}  // namespace quillora
