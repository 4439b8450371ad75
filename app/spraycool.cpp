// spraycool: the desktop program. Start-up in this order: the model's
// start-up step, the application object, the main window from its layout
// (no model run, no change event), the message loop. "Exit" or the close box
// ends the loop; then the model's shut-down step, and the window and the
// application object are destroyed, in that order.
#include <QApplication>

#include "app/SystemRegionalSettings.h"
#include "model/SprayState.h"
#include "report/ResultsFile.h"
#include "ui/FontSetup.h"
#include "ui/MainWindow.h"

#ifdef SPRAYCOOL_STARTUP_PROBE
#include <QComboBox>

#include "bench/StartupProbe.h"
#endif

namespace {

SprayState State;  // the program's one record

}  // namespace

int main(int argc, char** argv) {
  FailWritesPastFileSizeLimit();
  ModelStartUp(State);
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  MainWindow window(State, SystemRegionalSettings());
  window.show();
#ifdef SPRAYCOOL_STARTUP_PROBE
  // Start-up benchmark build only: quits once the window is painted.
  StartupProbe probe(window, [&window] { window.InputChange(window.fluidList); });
#endif
  const int code = QApplication::exec();
  ModelShutDown(State);
  return code;
}
