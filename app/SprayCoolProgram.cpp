#include "app/SprayCoolProgram.h"

#include <QApplication>

#include "app/SystemRegionalSettings.h"
#include "data/KnownFluids.h"
#include "model/SprayRun.h"
#include "report/ResultsFile.h"
#include "ui/FluidMessageBox.h"
#include "ui/FontSetup.h"
#include "ui/MainWindow.h"

namespace {

SprayState State;  // the program's one record

}  // namespace

int RunSprayCool(int argc, char** argv, const std::function<void(MainWindow&)>& whenShown) {
  FailWritesPastFileSizeLimit();
  ModelStartUp(State);
  const std::vector<FluidLoadMessage> fluidMessages = LoadStandardFluids();
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  MainWindow window(State, SystemRegionalSettings());
  window.show();
  // Once the loop runs: the window is up before the box asks for a click.
  QMetaObject::invokeMethod(
      &window, [&window, &fluidMessages] { ShowFluidMessages(fluidMessages, &window); }, Qt::QueuedConnection);
  if (whenShown) whenShown(window);
  const int code = QApplication::exec();
  ModelShutDown(State);
  return code;
}
