#include "platform/base/Services.h"

#include <atomic>

namespace quillora {

namespace {

// One atomic pointer per service: a reader never sees half of an install.
struct InstalledSlots {
  std::atomic<Display*> display{nullptr};
  std::atomic<const Clock*> clock{nullptr};
  std::atomic<const DateLocale*> dateLocale{nullptr};
  std::atomic<HelpViewer*> helpViewer{nullptr};
  std::atomic<WindowTimers*> windowTimers{nullptr};
  std::atomic<Printer*> printer{nullptr};
  std::atomic<Shell*> shell{nullptr};
  std::atomic<Clipboard*> clipboard{nullptr};
  std::atomic<FullDragSetting*> fullDragSetting{nullptr};
};

InstalledSlots gSlots;  // constant-initialised: usable before any other static starts

}  // namespace

Services InstalledServices() {
  return Services{gSlots.display.load(),      gSlots.clock.load(),   gSlots.dateLocale.load(),
                  gSlots.helpViewer.load(),   gSlots.windowTimers.load(), gSlots.printer.load(),
                  gSlots.shell.load(),        gSlots.clipboard.load(), gSlots.fullDragSetting.load()};
}

Services InstallServices(const Services& services) {
  return Services{gSlots.display.exchange(services.display),
                  gSlots.clock.exchange(services.clock),
                  gSlots.dateLocale.exchange(services.dateLocale),
                  gSlots.helpViewer.exchange(services.helpViewer),
                  gSlots.windowTimers.exchange(services.windowTimers),
                  gSlots.printer.exchange(services.printer),
                  gSlots.shell.exchange(services.shell),
                  gSlots.clipboard.exchange(services.clipboard),
                  gSlots.fullDragSetting.exchange(services.fullDragSetting)};
}

}  // namespace quillora
