#include "support/ScopedServices.h"

namespace quillora::testing {

namespace {

template <class T>
void Overlay(T*& slot, T* service) {
  if (service) slot = service;
}

}  // namespace

ScopedServices::ScopedServices() : saved_(InstalledServices()) {}

ScopedServices::ScopedServices(const Services& services) : ScopedServices() { Install(services); }

ScopedServices::~ScopedServices() { Restore(); }

void ScopedServices::Install(const Services& services) {
  static_assert(sizeof(Services) == 9 * sizeof(void*), "a new service needs its line below");
  Services now = InstalledServices();
  Overlay(now.display, services.display);
  Overlay(now.clock, services.clock);
  Overlay(now.dateLocale, services.dateLocale);
  Overlay(now.helpViewer, services.helpViewer);
  Overlay(now.windowTimers, services.windowTimers);
  Overlay(now.printer, services.printer);
  Overlay(now.shell, services.shell);
  Overlay(now.clipboard, services.clipboard);
  Overlay(now.fullDragSetting, services.fullDragSetting);
  InstallServices(now);
}

void ScopedServices::Restore() { InstallServices(saved_); }

}  // namespace quillora::testing
