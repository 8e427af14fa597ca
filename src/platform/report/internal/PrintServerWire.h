#pragma once
// What every conversation with the print server shares (the settings'
// queries and the print job alike): how a printer is addressed, how the
// server is connected to, how a request given up on is marked, and how a
// silent server is worded. Defined in PrintServer.cpp. Any thread.

#include <cups/cups.h>

#include <string>

namespace quillora {

// The IPP address of the server's printer `name`.
std::string PrinterUri(const std::string& name);

// Connects to the print server at `server` (a socket path or host name),
// waiting at most `msec`; null when nothing answers.
http_t* ConnectToPrintServer(const std::string& server, int msec);

// An httpSetTimeout callback: sets the bool `flag` points to and gives the
// request up, so that its caller reports the silence.
int MarkTimedOut(http_t*, void* flag);

// `seconds` as a message says it: "20", "2.5".
std::string SecondsText(double seconds);

// Why nothing answers at the print server's address `server`, in words:
// "there is no socket /run/x", "nothing listens at host port 631", ...
std::string WhyNoServerAnswers(const std::string& server);

}  // namespace quillora
