#pragma once
// Installs a test's services (its display, clock, printer, ... doubles) for
// the life of this object and then puts every service back as it found them,
// also those the test changed meanwhile. Scopes nest: an inner one overlays a
// few services and, when it ends, the outer scope's are in place again.
//
//   ScopedServices services({.display = &display, .clock = &clock});

#include "platform/base/Services.h"

namespace quillora::testing {

class ScopedServices {
 public:
  // Remembers the services installed now; installs nothing.
  ScopedServices();
  // Remembers the services installed now, then installs the ones `services` sets.
  explicit ScopedServices(const Services& services);
  ~ScopedServices();  // Restore()
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

  // Installs the services `services` sets (its non-null slots) over the ones
  // installed now; the others stay.
  void Install(const Services& services);
  // Puts back every service as it was when this object was made.
  void Restore();

 private:
  Services saved_;
};

}  // namespace quillora::testing
