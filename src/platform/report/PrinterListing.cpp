#include "platform/report/PrinterListing.h"

#include <memory>

#include "platform/report/PrintServer.h"

namespace quillora {

Result<PrinterListing> ListPrinters() {
  Result<std::unique_ptr<PrintServerSession>> session = PrintServerSession::Open();
  if (!session.ok()) return session.status();
  Result<std::vector<std::string>> names = session.value()->PrinterNames();
  if (!names.ok()) return names.status();
  PrinterListing listing;
  listing.names = std::move(names.value());
  if (listing.names.empty()) return listing;
  Result<ServerPrinter> preselected = session.value()->DefaultPrinter();
  if (!preselected.ok()) return preselected.status();
  listing.preselected = preselected->name;
  return listing;
}

}  // namespace quillora
