#include "platform/display/qt/QtStartUp.h"

#include <QApplication>

#include "platform/base/Services.h"
#include "platform/display/qt/QtDesktopServices.h"
#include "platform/display/qt/QtDisplay.h"
#include "platform/display/qt/QtLayoutDump.h"
#include "platform/thread/ProgramRuntime.h"

namespace quillora {

int RunWithQtDisplay(int argc, char** argv, std::function<void()> programMain, QtStartUpHooks hooks) {
  QApplication application(argc, argv);
  // Windows come and go with the program's threads; only the program's end
  // ends the event loop.
  application.setQuitOnLastWindowClosed(false);
  QtDisplay display;
  std::unique_ptr<QtLayoutDump> layoutDump = QtLayoutDump::FromEnvironment();
  QtShell shell;
  QtClipboard clipboard;
  Services desktop = InstalledServices();
  desktop.display = &display;
  desktop.shell = &shell;
  desktop.clipboard = &clipboard;
  const Services before = InstallServices(desktop);
  auto ended = [&application](int code) {
    QMetaObject::invokeMethod(&application, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
  };
  if (hooks.started) hooks.started();
  int code = -1;
  if (StartProgram(std::move(programMain), ended)) code = application.exec();
  JoinEndedProgramThreads();  // their last clean-up needs the application
  if (hooks.ending) hooks.ending();
  InstallServices(before);
  return code;
}

}  // namespace quillora
