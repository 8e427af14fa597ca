#pragma once
// What the printer set-up shows of the print server: its printers and the one
// printed to when the user names none. One conversation with the server, each
// request bounded by PrintServerTimeout(); it waits, so it runs off the GUI
// thread (AskPrintServer, PrintServerCall.h). Callable from any thread.

#include <string>
#include <vector>

#include "platform/base/Status.h"
#include "platform/report/PrintCode.h"

namespace quillora {

struct PrinterListing {
  std::vector<std::string> names;  // the server's printers, sorted; empty when it has none
  std::string preselected;         // the default printer (PrintServerSession::DefaultPrinter()); empty with none
};

// The print server's printers. PrintCode::NoPrintServer when nothing answers at
// its address, PrintCode::PrintServerSilent when it did not answer in time; the
// error's text says so in a sentence.
Result<PrinterListing> ListPrinters();

}  // namespace quillora
