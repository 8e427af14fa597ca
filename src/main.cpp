// The process entry (ProgramEntry): the command line, the program's thread
// start and end, the window modules' control kinds, then the desktop runs
// the main code with the help viewer beside it.
#include <string>
#include <vector>

#include "frame/ProgramMain.h"
#include "frame/ProgramThreads.h"
#include "platform/base/Services.h"
#include "platform/desktop/HelpViewer.h"
#include "platform/display/qt/QtStartUp.h"
#include "platform/help/QtHelpViewer.h"
#include "platform/thread/ProgramRuntime.h"
#include "windows/Main.h"
#include "windows/ProcedureModuleInit.h"

int main(int argc, char** argv) {
  using namespace quillora;
  SetProgramParameters(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  static ProgramThreads threads;
  SetThreadLifecycle(&threads);
  ProcedureModuleInits();
  QtHelpViewer* viewer = nullptr;
  QtStartUpHooks hooks;
  hooks.started = [&viewer] {
    viewer = new QtHelpViewer;
    Services services = InstalledServices();
    services.helpViewer = viewer;
    InstallServices(services);
  };
  hooks.ending = [&viewer] {
    Services services = InstalledServices();
    services.helpViewer = nullptr;
    InstallServices(services);
    delete viewer;
    viewer = nullptr;
  };
  return RunWithQtDisplay(argc, argv, [] { ProgramMain(Main); }, hooks);
}
