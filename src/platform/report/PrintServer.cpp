#include "platform/report/PrintServer.h"

#include <cups/cups.h>
#include <cups/pwg.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSizeF>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <strings.h>

#include "platform/report/internal/PrintServerWire.h"

namespace quillora {

namespace {

std::atomic<double> timeoutSeconds{20.0};

// The paper a PWG media name stands for ("iso_a4_210x297mm"); invalid when unknown.
QPageSize PaperOfMedia(const char* media) {
  if (!media || !*media) return QPageSize();
  pwg_media_t* pwg = pwgMediaForPWG(media);
  if (!pwg) pwg = pwgMediaForLegacy(media);
  if (!pwg || pwg->width <= 0 || pwg->length <= 0) return QPageSize();
  return QPageSize(QSizeF(pwg->width / 100.0, pwg->length / 100.0), QPageSize::Millimeter, QString(),
                   QPageSize::FuzzyMatch);
}

// The "Default" line of an options file ("Default office/duplex" names
// "office"); empty when the file has none.
std::string DefaultInOptionsFile(const std::string& path) {
  std::ifstream in(path);
  std::string line, name;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key, value;
    if (words >> key >> value && strcasecmp(key.c_str(), "Default") == 0) name = value.substr(0, value.find('/'));
  }
  return name;
}

}  // namespace

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

std::string PrinterUri(const std::string& name) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   name.c_str());
  return uri;
}

http_t* ConnectToPrintServer(const std::string& server, int msec) {
  return httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr);
}

int MarkTimedOut(http_t*, void* flag) {
  *static_cast<bool*>(flag) = true;
  return 0;  // give up: the caller reports the silence
}

std::string WhyNoServerAnswers(const std::string& server) {
  if (!server.empty() && server.front() == '/') {
    struct stat st {};
    if (::stat(server.c_str(), &st) != 0) return "there is no socket " + server;
    if (!S_ISSOCK(st.st_mode)) return server + " is not a socket";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::strerror(errno);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, server.c_str(), sizeof address.sun_path - 1);
    const int failed = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ? errno : 0;
    ::close(fd);
    if (failed == ECONNREFUSED) return "no server listens on the socket " + server;
    return failed ? std::strerror(failed) : "it did not answer in time";
  }
  std::string host = server;
  if (std::size_t colon = host.rfind(':'); colon != std::string::npos && host.find(':') == colon)
    host = host.substr(0, colon);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(ippPort()).c_str(), &hints, &found) != 0 || !found)
    return "the name " + host + " is not known";
  int failed = ETIMEDOUT;
  for (addrinfo* a = found; a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    int error = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
    if (error == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 2000) == 1) {
        socklen_t length = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
      } else {
        error = ETIMEDOUT;
      }
    }
    ::close(fd);
    failed = error;
    if (error == 0) break;
  }
  ::freeaddrinfo(found);
  if (failed == 0) return "it did not answer in time";
  if (failed == ECONNREFUSED) return "nothing listens at " + host + " port " + std::to_string(ippPort());
  return std::strerror(failed);
}


std::string UsersDefaultPrinter() {
  for (const char* variable : {"LPDEST", "PRINTER"})
    if (const char* value = std::getenv(variable); value && *value && std::string(value) != "lp")
      return std::string(value).substr(0, std::string(value).find('/'));
  if (const char* home = std::getenv("HOME"); home && *home)
    if (std::string mine = DefaultInOptionsFile(std::string(home) + "/.cups/lpoptions"); !mine.empty()) return mine;
  const char* root = std::getenv("CUPS_SERVERROOT");
  return DefaultInOptionsFile(std::string(root && *root ? root : "/etc/cups") + "/lpoptions");
}

double PrintServerTimeout() { return timeoutSeconds.load(); }
void SetPrintServerTimeout(double seconds) { timeoutSeconds.store(seconds); }

PrintServerSession::PrintServerSession(http_t* http) : http_(http) {
  httpSetTimeout(http_, PrintServerTimeout(), &MarkTimedOut, &timedOut_);
}

PrintServerSession::~PrintServerSession() { httpClose(http_); }

Result<std::unique_ptr<PrintServerSession>> PrintServerSession::Open() {
  cupsSetServer(nullptr);  // take the address from the environment as it is now
  const std::string server = cupsServer();
  const int msec = static_cast<int>(PrintServerTimeout() * 1000);
  errno = 0;
  http_t* http = ConnectToPrintServer(server, msec);
  if (!http) {
    return Status::Error(PrintCode::NoPrintServer,
                         "No print server answers at " + server + " (" + WhyNoServerAnswers(server) + ")");
  }
  return std::unique_ptr<PrintServerSession>(new PrintServerSession(http));
}

Status PrintServerSession::LastError(const std::string& what) const {
  if (timedOut_)
    return Status::Error(PrintCode::PrintServerSilent, "The print server did not answer within " +
                                                 SecondsText(PrintServerTimeout()) + " seconds when " + what);
  if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
    return Status::Error(PrintCode::NoSuchPrinter, cupsLastErrorString());
  if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || httpError(http_) != 0)
    return Status::Error(PrintCode::NoPrintServer, std::string("The print server could not be reached (") +
                                             cupsLastErrorString() + ")");
  return Status::Error(PrintCode::PrintServerRefused, cupsLastErrorString());
}

Result<std::vector<std::string>> PrintServerSession::PrinterNames() {
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  ipp_t* response = cupsDoRequest(http_, request, "/");
  if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    bool none = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND && !timedOut_;
    ippDelete(response);
    if (none) return std::vector<std::string>{};
    return LastError("asked for its printers");
  }
  std::vector<std::string> names;
  for (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); a;
       a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
    names.emplace_back(ippGetString(a, 0, nullptr));
  ippDelete(response);
  std::sort(names.begin(), names.end());
  return names;
}

Result<ServerPrinter> PrintServerSession::Printer(const std::string& name) {
  static const char* const kWanted[] = {"printer-name", "media-default"};
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(name).c_str());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kWanted);
  ipp_t* response = cupsDoRequest(http_, request, "/");
  if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    ippDelete(response);
    return LastError("asked about the printer \"" + name + "\"");
  }
  ServerPrinter printer;
  printer.name = name;
  if (ipp_attribute_t* media = ippFindAttribute(response, "media-default", IPP_TAG_ZERO))
    printer.paper = PaperOfMedia(ippGetString(media, 0, nullptr));
  ippDelete(response);
  return printer;
}

Result<std::string> PrintServerSession::ServerDefault() {
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  ipp_t* response = cupsDoRequest(http_, request, "/");
  std::string name;
  if (ipp_attribute_t* a = response ? ippFindAttribute(response, "printer-name", IPP_TAG_NAME) : nullptr)
    name = ippGetString(a, 0, nullptr);
  const bool answered = response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
  ippDelete(response);
  if (answered || (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND && !timedOut_)) return name;
  return LastError("asked for its default printer");
}

Result<ServerPrinter> PrintServerSession::DefaultPrinter() {
  // The user's own default (LPDEST, PRINTER, their lpoptions), as the
  // printer set-up preselects it, when the server has that printer.
  if (std::string mine = UsersDefaultPrinter(); !mine.empty()) {
    Result<ServerPrinter> printer = Printer(mine);
    if (printer.ok() || !printer.status().Is(PrintCode::NoSuchPrinter)) return printer;
  }
  Result<std::string> name = ServerDefault();
  if (!name.ok()) return name.status();
  if (name->empty()) {
    // No default set: the first printer, as the printer set-up offers it first.
    Result<std::vector<std::string>> names = PrinterNames();
    if (!names.ok()) return names.status();
    if (names->empty()) return Status::Error(PrintCode::NoSuchPrinter, "The print server has no printer");
    name = names->front();
  }
  return Printer(name.value());
}

}  // namespace quillora
