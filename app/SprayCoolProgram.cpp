#include "app/SprayCoolProgram.h"

#include <QApplication>

#include "app/SystemRegionalSettings.h"
#include "model/SprayRun.h"
#include "report/ResultsFile.h"
#include "ui/FontSetup.h"
#include "ui/MainWindow.h"

namespace {

SprayState State;  // the program's one record

}  // namespace

int RunSprayCool(int argc, char** argv, const std::function<void(MainWindow&)>& whenShown) {
  FailWritesPastFileSizeLimit();
  ModelStartUp(State);
  QApplication application(argc, argv);
  InstallFontSubstitutions();
  MainWindow window(State, SystemRegionalSettings());
  window.show();
  if (whenShown) whenShown(window);
  const int code = QApplication::exec();
  ModelShutDown(State);
  return code;
}
