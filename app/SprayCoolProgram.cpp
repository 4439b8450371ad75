#include "app/SprayCoolProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <optional>
#include <stdexcept>
#include <vector>
#include <cstdio>
#include <cstring>

#include "app/DocumentsFolder.h"
#include "app/SystemRegionalSettings.h"
#include "data/KnownFluids.h"
#include "model/SprayRun.h"
#include "report/ProgramVersion.h"
#include "report/ResultsFile.h"
#include "ui/ErrorBox.h"
#include "ui/FluidMessageBox.h"
#include "ui/FontSetup.h"
#include "ui/MainWindow.h"

namespace {

SprayState State;  // the program's one record

}  // namespace

int RunSprayCool(int argc, char** argv, const std::function<void(MainWindow&)>& whenShown) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    const bool written = std::printf("spraycool %s\n", ProgramVersion) > 0 && std::fflush(stdout) == 0;
    return written ? 0 : 1;
  }
  // The desktop entry's --documents: start in the user's documents folder
  // (app/DocumentsFolder.h); Qt does not see the option.
  std::vector<char*> arguments(argv, argv + argc);
  if (argc >= 2 && std::strcmp(argv[1], "--documents") == 0) {
    QDir::setCurrent(DocumentsFolder());
    arguments.erase(arguments.begin() + 1);
  }
  // `spraycool study.json` opens the study once the window is up.
  std::optional<QString> studyPath;
  if (arguments.size() >= 2 && arguments[1][0] != '-') {
    studyPath = QString::fromLocal8Bit(arguments[1]);
    arguments.erase(arguments.begin() + 1);
  }
  int argumentCount = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  FailWritesPastFileSizeLimit();
  ModelStartUp(State);
  const std::vector<FluidLoadMessage> fluidMessages = LoadStandardFluids();
  QApplication application(argumentCount, arguments.data());
  InstallFontSubstitutions();
  MainWindow window(State, SystemRegionalSettings());
  window.askToKeepFluidFiles = true;
  window.show();
  // Once the loop runs: the window is up before the box asks for a click.
  QMetaObject::invokeMethod(
      &window, [&window, &fluidMessages] { ShowFluidMessages(fluidMessages, &window); }, Qt::QueuedConnection);
  if (studyPath)
    QMetaObject::invokeMethod(
        &window,
        [&window, &studyPath] {
          QFile file(*studyPath);
          try {
            if (!file.open(QIODevice::ReadOnly))
              throw std::runtime_error(QStringLiteral("Cannot read \"%1\": %2").arg(*studyPath, file.errorString()).toStdString());
            window.OpenStudyText(file.readAll().toStdString());
          } catch (const std::exception& e) {
            ErrorBox(QString::fromUtf8(e.what()), &window).exec();
          }
        },
        Qt::QueuedConnection);
  if (whenShown) whenShown(window);
  const int code = QApplication::exec();
  ModelShutDown(State);
  return code;
}
