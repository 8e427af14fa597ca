#pragma once
// Status codes of reports and printing (the Print family, 71xx). The status
// text says what failed and why.

#include "platform/base/Status.h"

namespace quillora {

enum class PrintCode : int {
  ReportDescriptionBad = 7101,  // a report description that cannot be used
  ReportNotOpen = 7102,         // a band printed or a page ended before the report opened
  NoSuchBand = 7103,            // the description has no band of that number or label
  PrintFailed = 7110,           // the pages reached neither a printer nor a file
  NoPrintServer = 7111,         // nothing answers at the server's address: no print server
  PrintServerSilent = 7112,     // the server took the connection but did not answer in time
  NoSuchPrinter = 7113,         // the server has no such printer (or, asked for any, none)
  PrintServerRefused = 7114,    // the server answered but refused (its reason is the text)
};
constexpr StatusFamily FamilyOf(PrintCode) { return StatusFamily::Print; }

}  // namespace quillora
